#pragma once

// The exit codes of vitrel-render, and the error that carries one from
// wherever a command fails to the command's report.

#include <ostream>
#include <stdexcept>
#include <string>

namespace vitrel {
namespace tools {

enum ExitCode {
    kExitOk = 0,
    kExitFailed = 1,     // the request is valid but could not be carried out
    kExitUsage = 2,      // bad command line
    kExitNoBundle = 3,   // the bundle path does not exist
    kExitBadBundle = 4,  // the bundle does not load, offers no plug-in, or a plug-in fails to describe itself
    kExitImageFile = 5,  // an input image is missing or unreadable, or the output cannot be written where asked
};

class ToolError : public std::runtime_error {
public:
    ToolError(int exitCode, const std::string& what) : std::runtime_error(what), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

// Writes the error to `err` as every command reports it and returns its exit code.
inline int report(const ToolError& error, std::ostream& err)
{
    err << "vitrel-render: " << error.what() << '\n';
    return error.exitCode();
}

}  // namespace tools
}  // namespace vitrel
