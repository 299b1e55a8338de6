#include "DrawContext.h"

#include "LiveHandles.h"

namespace vitrel {
namespace host {

const char* drawFunctionName(DrawCall::Function function)
{
    switch (function) {
    case DrawCall::Function::GetColour: return "getColour";
    case DrawCall::Function::SetColour: return "setColour";
    case DrawCall::Function::SetLineWidth: return "setLineWidth";
    case DrawCall::Function::SetLineStipple: return "setLineStipple";
    case DrawCall::Function::Draw: return "draw";
    case DrawCall::Function::DrawText: return "drawText";
    }
    return "?";
}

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
