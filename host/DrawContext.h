#pragma once

// The Draw Suite context of one draw action. It records every call; it
// exists only while the action runs, so a plug-in that keeps the handle and
// draws later is answered with kOfxStatFailed.

#include <mutex>
#include <vector>

#include "DrawCall.h"
#include "HandleTag.h"

namespace vitrel {
namespace host {

class DrawContext : public HandleTag<0x44524157u> {
public:
    void record(const DrawCall& call);
    std::vector<DrawCall> calls() const;

    OfxDrawContextHandle handle() { return reinterpret_cast<OfxDrawContextHandle>(this); }
    static DrawContext* fromHandle(OfxDrawContextHandle handle) { return HandleTag::fromHandle<DrawContext>(handle); }

private:
    mutable std::mutex mutex_;
    std::vector<DrawCall> calls_;
};

}  // namespace host
}  // namespace vitrel
