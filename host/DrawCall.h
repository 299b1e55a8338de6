#pragma once

// One call a plug-in made to the Draw Suite, as recorded for assertions.

#include <string>
#include <vector>

#include "ofx/api/ofx_draw.h"

namespace vitrel {
namespace host {

struct DrawCall {
    enum class Function { GetColour, SetColour, SetLineWidth, SetLineStipple, Draw, DrawText };

    Function function = Function::Draw;
    OfxStatus status = kOfxStatOK;      // what the host answered
    int standardColour = 0;             // GetColour
    OfxRGBAColourF colour{0, 0, 0, 0};  // SetColour, and the answer of GetColour
    float lineWidth = 0.0f;
    int stipple = 0;
    int primitive = 0;
    std::vector<OfxPointD> points;
    std::string text;
    int alignment = 0;
};

const char* drawFunctionName(DrawCall::Function function);

}  // namespace host
}  // namespace vitrel
