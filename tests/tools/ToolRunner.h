#pragma once

// Runs vitrel-render as a separate process and captures what it prints.

#include <string>
#include <vector>

namespace vitrel {
namespace tools {
namespace test {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// `environment` entries ("NAME=VALUE") are added to the tool's environment.
// A non-zero `fileSizeLimit` caps the bytes the tool may write to any one
// file (RLIMIT_FSIZE), as a full disk or a quota would.
ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
                long fileSizeLimit = 0);

}  // namespace test
}  // namespace tools
}  // namespace vitrel
