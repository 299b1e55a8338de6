/*
 * Turns the host's recorded Draw Suite calls into text, one line per call, so overlay tests can
 * compare what was drawn as strings. It also checks that no recorded point or line width is
 * non-finite. describeCalls walks the calls in the order they were recorded. describe picks a text
 * form by the call's function, and every double goes through number. A call that got any status
 * other than kOfxStatOK is marked refused.
 */
#include "OverlayBench.h"

#include <cmath>
#include <cstdio>

namespace vitrel_test {
namespace {

// Prints with three decimals, then strips trailing zeros and a bare point: 0.500 becomes 0.5 and
// 100.000 becomes 100. A small negative such as -0.0004 prints -0.000, trims to -0 and is returned
// as 0.
std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string out = text;
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

std::string primitiveName(int primitive)
{
    switch (primitive) {
    case kOfxDrawPrimitiveLines: return "lines";
    case kOfxDrawPrimitiveRectangle: return "rect";
    case kOfxDrawPrimitiveEllipse: return "ellipse";
    // An unknown primitive keeps its number, so a mismatch still shows which value was drawn.
    default: return "primitive " + std::to_string(primitive);
    }
}

std::string points(const std::vector<OfxPointD>& points)
{
    // More than 16 points prints only the count, so 96 points give " (96 points)". Sixteen or
    // fewer are each printed as x,y after a space.
    if (points.size() > 16) return " (" + std::to_string(points.size()) + " points)";
    std::string out;
    for (const OfxPointD& p : points) out += " " + number(p.x) + "," + number(p.y);
    return out;
}

std::string describe(const host::DrawCall& call)
{
    using Function = host::DrawCall::Function;
    switch (call.function) {
    case Function::SetColour:
        return "colour " + number(call.colour.r) + " " + number(call.colour.g) + " " + number(call.colour.b) + " " +
               number(call.colour.a);
    case Function::SetLineWidth: return "width " + number(call.lineWidth);
    case Function::SetLineStipple: return "stipple " + std::to_string(call.stipple);
    case Function::Draw: return primitiveName(call.primitive) + points(call.points);
    case Function::DrawText:
        return "text '" + call.text + "'" + points(call.points) + " " + std::to_string(call.alignment);
    case Function::GetColour: return "getColour " + std::to_string(call.standardColour);
    }
    // Reached only when function holds a value outside the listed enumerators, since each listed
    // case returns.
    return "?";
}

}  // namespace

std::string describeCalls(const std::vector<host::DrawCall>& calls)
{
    std::string out;
    for (const host::DrawCall& call : calls) {
        out += describe(call);
        // A refused call still gets its own line, so the count and order of lines always match the
        // recorded calls.
        if (call.status != kOfxStatOK) out += " refused";
        out += "\n";
    }
    return out;
}

bool allFinite(const std::vector<host::DrawCall>& calls)
{
    // The first non-finite coordinate or line width ends the walk with false. An empty call list
    // gives true.
    for (const host::DrawCall& call : calls) {
        for (const OfxPointD& p : call.points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        }
        if (!std::isfinite(call.lineWidth)) return false;
    }
    return true;
}

}  // namespace vitrel_test
