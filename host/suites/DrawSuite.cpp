// The Draw Suite. Every call on a live draw context is recorded as a
// DrawCall, together with the status the host answered, so tests can assert
// on what an overlay drew and on the calls it got wrong.

#include <cmath>
#include <cstring>

#include "SuiteSupport.h"
#include "host/DrawContext.h"
#include "host/Suites.h"
#include "ofx/api/ofx_draw.h"

namespace vitrel {
namespace host {
namespace suites {

namespace {

constexpr int kAlignmentFlags = kOfxDrawTextAlignmentLeft | kOfxDrawTextAlignmentRight | kOfxDrawTextAlignmentTop |
                                kOfxDrawTextAlignmentBottom | kOfxDrawTextAlignmentBaseline;

// The colours of this host's viewer, in OfxStandardColour order.
const OfxRGBAColourF kStandardColours[] = {
    {0.0f, 0.0f, 0.0f, 1.0f},  // overlay background
    {1.0f, 1.0f, 1.0f, 1.0f},  // active
    {1.0f, 0.8f, 0.2f, 1.0f},  // selected
    {0.6f, 0.6f, 0.6f, 1.0f},  // deselected
    {1.0f, 1.0f, 1.0f, 1.0f},  // marquee foreground
    {0.0f, 0.0f, 0.0f, 0.5f},  // marquee background
    {1.0f, 1.0f, 1.0f, 1.0f},  // text
};

// The numeric value of an enum argument. A plug-in passes any int there, so
// it is read as an int, never loaded as the enum (a value outside the
// enumerators would make that load undefined).
template <class Enum>
int rawValue(const Enum& argument)
{
    static_assert(sizeof(Enum) == sizeof(int), "OFX enums travel as int");
    int value;
    std::memcpy(&value, &argument, sizeof value);
    return value;
}

bool validPointCount(int primitive, int count)
{
    switch (primitive) {
    case kOfxDrawPrimitiveLines: return count >= 2 && count % 2 == 0;
    case kOfxDrawPrimitiveLineStrip:
    case kOfxDrawPrimitiveLineLoop: return count >= 2;
    case kOfxDrawPrimitiveRectangle:
    case kOfxDrawPrimitiveEllipse: return count == 2;
    case kOfxDrawPrimitivePolygon: return count >= 3;
    default: return false;
    }
}

// Records `call` on the context with the status it gets; a call outside
// a draw action (no live context) is refused and reported.
OfxStatus answer(const char* function, OfxDrawContextHandle handle, DrawCall call, OfxStatus status,
                 const std::string& problem)
{
    DrawContext* context = DrawContext::fromHandle(handle);
    if (context == nullptr) {
        return fault(function, kOfxStatFailed, "no draw context: called outside a draw action");
    }
    call.status = status;
    context->record(call);
    return status == kOfxStatOK ? status : fault(function, status, problem);
}

OfxStatus getColour(OfxDrawContextHandle handle, OfxStandardColour standard, OfxRGBAColourF* colour)
{
    return guarded("getColour", [&]() {
        DrawCall call;
        call.function = DrawCall::Function::GetColour;
        const int index = rawValue(standard);
        call.standardColour = index;
        if (index < 0 || index > kOfxStandardColourOverlayText || colour == nullptr) {
            return answer("getColour", handle, call, kOfxStatErrValue, "unknown standard colour or null result");
        }
        if (DrawContext::fromHandle(handle) != nullptr) {
            *colour = kStandardColours[index];
            call.colour = *colour;
        }
        return answer("getColour", handle, call, kOfxStatOK, "");
    });
}

OfxStatus setColour(OfxDrawContextHandle handle, const OfxRGBAColourF* colour)
{
    return guarded("setColour", [&]() {
        DrawCall call;
        call.function = DrawCall::Function::SetColour;
        if (colour == nullptr) return answer("setColour", handle, call, kOfxStatErrValue, "null colour");
        call.colour = *colour;
        return answer("setColour", handle, call, kOfxStatOK, "");
    });
}

OfxStatus setLineWidth(OfxDrawContextHandle handle, float width)
{
    return guarded("setLineWidth", [&]() {
        DrawCall call;
        call.function = DrawCall::Function::SetLineWidth;
        call.lineWidth = width;
        if (!(width >= 0.0f) || std::isinf(width)) {
            return answer("setLineWidth", handle, call, kOfxStatErrValue, "negative or non-finite width");
        }
        return answer("setLineWidth", handle, call, kOfxStatOK, "");
    });
}

OfxStatus setLineStipple(OfxDrawContextHandle handle, OfxDrawLineStipplePattern pattern)
{
    return guarded("setLineStipple", [&]() {
        DrawCall call;
        call.function = DrawCall::Function::SetLineStipple;
        const int value = rawValue(pattern);
        call.stipple = value;
        if (value < kOfxDrawLineStipplePatternSolid || value > kOfxDrawLineStipplePatternDotDash) {
            return answer("setLineStipple", handle, call, kOfxStatErrValue, "unknown stipple pattern");
        }
        return answer("setLineStipple", handle, call, kOfxStatOK, "");
    });
}

OfxStatus drawPrimitive(OfxDrawContextHandle handle, OfxDrawPrimitive primitive, const OfxPointD* points, int count)
{
    return guarded("draw", [&]() {
        DrawCall call;
        call.function = DrawCall::Function::Draw;
        const int kind = rawValue(primitive);
        call.primitive = kind;
        if (points == nullptr || !validPointCount(kind, count)) {
            return answer("draw", handle, call, kOfxStatErrValue,
                          "primitive " + std::to_string(kind) + " with " + std::to_string(count) + " points");
        }
        call.points.assign(points, points + count);
        return answer("draw", handle, call, kOfxStatOK, "");
    });
}

OfxStatus drawText(OfxDrawContextHandle handle, const char* text, const OfxPointD* position, int alignment)
{
    return guarded("drawText", [&]() {
        DrawCall call;
        call.function = DrawCall::Function::DrawText;
        call.alignment = alignment;
        if (text == nullptr || position == nullptr || (alignment & ~kAlignmentFlags) != 0) {
            return answer("drawText", handle, call, kOfxStatErrValue, "null text or position, or unknown alignment");
        }
        call.text = text;
        call.points.push_back(*position);
        return answer("drawText", handle, call, kOfxStatOK, "");
    });
}

const OfxDrawSuiteV1 table = {getColour, setColour, setLineWidth, setLineStipple, drawPrimitive, drawText};

}  // namespace

const OfxDrawSuiteV1* draw()
{
    return &table;
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
