#pragma once

#include <string>

namespace vitrel {

// Where the running plug-in's bundle lies, so that the files installed with
// it are found wherever the host loaded it from.
namespace PluginBundle {

// The bundle folder of a binary at <bundle>/Contents/Linux-x86-64/<file>,
// or empty when the path does not have that layout.
std::string rootOfBinary(const std::string& binaryPath);

// The bundle folder of the binary this code runs in, or empty when it was
// not loaded from a bundle (for example when linked into a program).
std::string rootOfThisBinary();

// The standard installed place of a bundle: /usr/OFX/Plugins/<bundleName>.ofx.bundle.
std::string installedRoot(const std::string& bundleName);

// The bundle this binary came from, else the standard installed place.
std::string root(const std::string& bundleName);

}  // namespace PluginBundle

}  // namespace vitrel
