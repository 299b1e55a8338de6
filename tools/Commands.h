#pragma once

// The commands of vitrel-render. Each returns the process exit code and
// writes its errors, prefixed with "vitrel-render: ", to `err`.

#include <ostream>

#include "Arguments.h"
#include "ToolError.h"

namespace vitrel {
namespace tools {

int runList(const std::string& bundle, std::ostream& out, std::ostream& err);
int runDescribe(const std::string& bundle, std::ostream& out, std::ostream& err);
int runRender(const std::string& bundle, const RenderOptions& options, std::ostream& err);

}  // namespace tools
}  // namespace vitrel
