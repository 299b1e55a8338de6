#pragma once

// The commands of vitrel-render. Each returns the process exit code and
// writes its errors, prefixed with "vitrel-render: ", to `err`.

#include <ostream>

#include "Arguments.h"

namespace vitrel {
namespace tools {

enum ExitCode {
    kExitOk = 0,
    kExitFailed = 1,      // the request is valid but could not be carried out
    kExitUsage = 2,       // bad command line
    kExitNoBundle = 3,    // the bundle path does not exist
    kExitBadBundle = 4,   // the bundle does not load, offers no plug-in, or a plug-in fails to describe itself
};

int runList(const std::string& bundle, std::ostream& out, std::ostream& err);
int runDescribe(const std::string& bundle, std::ostream& out, std::ostream& err);
int runRender(const std::string& bundle, const RenderOptions& options, std::ostream& err);

}  // namespace tools
}  // namespace vitrel
