#pragma once

#include <string>

namespace vitrel {

// The effect name constant without one pair of enclosing double quotes,
// which builds that pass the name as a quoted preprocessor value leave on it.
// A quote at one end only is kept.
std::string unquoteEffectName(const std::string& name);

}  // namespace vitrel
