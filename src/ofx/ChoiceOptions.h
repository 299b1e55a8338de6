#pragma once

// The option list of a choice parameter, shared by its descriptor and its
// instance. An option appended with a label also gets a line "option: label"
// in the parameter's hint; the first such line is set off from the hint's own
// text by an empty line, which is how the lines are found again when the
// options are rebuilt.

#include <string>

#include "ofx/PropertySet.h"

namespace OFX {
namespace Private {

int choiceOptionCount(const PropertySet& props);
void appendChoiceOption(const PropertySet& props, const std::string& option, const std::string& label);
// Removes every option and the hint's option lines, so that options
// appended afterwards do not repeat them.
void resetChoiceOptions(const PropertySet& props);

}  // namespace Private
}  // namespace OFX
