#pragma once

#include "definition/XMLEffectDefinition.h"

#include <string>

namespace vitrel {

// Reads an overlay's `color` text: "#rrggbb", "#rgb", "r,g,b" reals or a
// colour name in any case. Empty text gives white, not specified; any other
// text is marked specified, and what cannot be read falls back to white
// (an unknown name with an INFO line).
XMLEffectDefinition::OverlayColorDef parseOverlayColor(const std::string& text);

}  // namespace vitrel
