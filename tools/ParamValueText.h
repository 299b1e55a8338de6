#pragma once

// Reads the VALUE of --set NAME=VALUE for a parameter of the plug-in, by
// the parameter's type: a number for double and integer parameters, true,
// false, on, off, 1 or 0 for booleans, an option's name or index for
// choices, comma-separated components for colours and vectors ("1,0.5,0"),
// the text itself for strings.

#include <string>

#include "host/Param.h"
#include "host/ParamValue.h"

namespace vitrel {
namespace tools {

// Throws ToolError (kExitUsage) naming the parameter when the text does not fit.
host::ParamValue parseParamValue(const host::Param& param, const std::string& text);

}  // namespace tools
}  // namespace vitrel
