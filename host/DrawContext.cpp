/*
 * Registers each draw context in a single process-wide registry for exactly its lifetime, so
 * fromHandle resolves a handle only while its context still exists. Recorded calls are guarded by
 * a mutex.
 */
#include "DrawContext.h"

#include "LiveHandles.h"

namespace vitrel {
namespace host {

namespace {

LiveHandles<DrawContext>& liveContexts()
{
    static LiveHandles<DrawContext> live;
    return live;
}

}  // namespace

DrawContext::DrawContext()
{
    liveContexts().add(this);
}

DrawContext::~DrawContext()
{
    liveContexts().remove(this);
}

DrawContext* DrawContext::fromHandle(OfxDrawContextHandle handle)
{
    return liveContexts().find(handle);
}

void DrawContext::record(const DrawCall& call)
{
    // calls() takes the same lock and returns a copy, so a reader never sees the vector partway
    // through an append.
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
}

std::vector<DrawCall> DrawContext::calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

}  // namespace host
}  // namespace vitrel
