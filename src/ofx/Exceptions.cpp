/*
 * Defines the support layer's exception constructors, each forwarding its message to
 * std::runtime_error.
 */
#include "ofx/Exceptions.h"

namespace OFX {
namespace Exception {

Suite::Suite(OfxStatus status, const std::string& what)
    : std::runtime_error(what.empty() ? "OFX suite call failed with status " + std::to_string(status) : what),
      status_(status)
{}

HostInadequate::HostInadequate(const std::string& what) : std::runtime_error(what) {}

PropertyUnknownToHost::PropertyUnknownToHost(const std::string& what) : std::runtime_error(what) {}

PropertyValueIllegalToHost::PropertyValueIllegalToHost(const std::string& what) : std::runtime_error(what) {}

}  // namespace Exception
}  // namespace OFX
