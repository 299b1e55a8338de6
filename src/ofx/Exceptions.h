#pragma once

// Exceptions thrown inside the support layer. The action dispatcher catches
// every one of them (and every other C++ exception) and turns it into the
// OFX status the host expects, so none ever crosses into the host.

#include <stdexcept>
#include <string>

#include "ofx/OfxApi.h"

namespace OFX {
namespace Exception {

// A suite call answered with a non-OK status, or an action failed with a
// specific status that the host should see.
class Suite : public std::runtime_error {
public:
    explicit Suite(OfxStatus status, const std::string& what = std::string());
    OfxStatus status() const { return status_; }

private:
    OfxStatus status_;
};

// The host lacks a suite or capability the plug-in cannot do without.
class HostInadequate : public std::runtime_error {
public:
    explicit HostInadequate(const std::string& what);
};

// A property or parameter the plug-in asked for does not exist on the host side.
class PropertyUnknownToHost : public std::runtime_error {
public:
    explicit PropertyUnknownToHost(const std::string& what);
};

// The property exists but its value type differs from the one asked for.
class PropertyValueIllegalToHost : public std::runtime_error {
public:
    explicit PropertyValueIllegalToHost(const std::string& what);
};

}  // namespace Exception
}  // namespace OFX
