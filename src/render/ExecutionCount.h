#pragma once
// How often the document asks for a pipeline or a process to run: an
// `executions` text is empty (once), "param:" followed by the name of a
// whole-number parameter, or a decimal count.

#include <functional>
#include <string>

namespace vitrel {

// The count an executions text stands for, at least 1. A decimal text counts
// by its leading integer (leading blanks and a sign accepted, reading stops
// at the first non-digit; no digits count as 0, raised to 1). A "param:" text
// asks `parameterCount` for the named parameter's value.
int executionCount(const std::string& text, const std::function<int(const std::string&)>& parameterCount);

// The parameter name of a "param:" text, or empty for any other text.
std::string executionParameter(const std::string& text);

}  // namespace vitrel
