#pragma once

// Frame numbers in file names. A run of '#' stands for the frame number
// padded with zeros to the run's length ("####" gives 0007, "#" gives 7);
// printf's "%d", "%4d" and "%04d" work as in printf. Every pattern in a name
// is replaced, so a folder per frame works too.

#include <string>

namespace vitrel {
namespace tools {

bool hasFramePattern(const std::string& name);

std::string expandFramePattern(const std::string& name, int frame);

}  // namespace tools
}  // namespace vitrel
