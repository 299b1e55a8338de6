/*
 * Names each recorded Draw Suite function for reports, with "?" for any value outside the
 * enumeration.
 */
#include "DrawCall.h"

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

}  // namespace host
}  // namespace vitrel
