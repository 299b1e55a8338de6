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
// Progress goes to `err` as well: a bar redrawn in place when `terminal`, else a line per frame.
int runRender(const std::string& bundle, const RenderOptions& options, std::ostream& err, bool terminal);

}  // namespace tools
}  // namespace vitrel
