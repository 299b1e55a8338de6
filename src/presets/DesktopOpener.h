#pragma once

#include <string>

namespace vitrel {

// Opening an address with the desktop's URL opener, `xdg-open`.
namespace DesktopOpener {

// "file://" and the path, with every byte outside the unreserved set and '/'
// percent-encoded.
std::string fileAddress(const std::string& path);

// Starts `xdg-open <address>` and returns at once. The opener is run without
// a shell, with the address as its single argument, and is left to run on
// its own: nothing waits for it and it leaves no zombie behind. False with
// a reason in `error` when it could not be started.
bool open(const std::string& address, std::string& error);

}  // namespace DesktopOpener

}  // namespace vitrel
