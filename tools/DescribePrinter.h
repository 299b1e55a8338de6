#pragma once

// Prints what loaded plug-ins described, as JSON: per plug-in its
// identifier, version and the effect descriptor's properties, then per
// context the clips and the parameters in definition order. Only properties
// the plug-in set are printed (host defaults are not part of its
// description), each under its OFX name with its values as an array.

#include <ostream>
#include <string>
#include <vector>

namespace vitrel {
namespace host {
class Plugin;
}

namespace tools {

void printDescription(std::ostream& out, const std::string& bundle, const std::vector<host::Plugin*>& plugins);

}  // namespace tools
}  // namespace vitrel
