#pragma once

// The Draw Suite context of one draw action. It records every call; it
// exists only while the action runs, so a plug-in that keeps the handle and
// draws later is answered with kOfxStatFailed. Handles are looked up among
// the live contexts before use, so a stale one is never read.

#include <mutex>
#include <vector>

#include "DrawCall.h"

namespace vitrel {
namespace host {

class DrawContext {
public:
    DrawContext();
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    void record(const DrawCall& call);
    std::vector<DrawCall> calls() const;

    OfxDrawContextHandle handle() { return reinterpret_cast<OfxDrawContextHandle>(this); }
    // The live context behind a handle, or nullptr.
    static DrawContext* fromHandle(OfxDrawContextHandle handle);

private:
    mutable std::mutex mutex_;
    std::vector<DrawCall> calls_;
};

}  // namespace host
}  // namespace vitrel
