/*
 * Runs the list and describe commands: each opens the bundle in a BundleSession, writes its result
 * to `out`, and turns a ToolError into a message and exit code through report.
 */
#include "Commands.h"

#include <sstream>

#include "BundleSession.h"
#include "DescribePrinter.h"

namespace vitrel {
namespace tools {

int runList(const std::string& bundle, std::ostream& out, std::ostream& err)
{
    try {
        BundleSession session(bundle);
        for (const OfxPlugin* plugin : session.binary().plugins()) {
            // One line per plug-in: the identifier, then major.minor, so version 1 and 2 prints
            // "1.2".
            out << plugin->pluginIdentifier << ' ' << plugin->pluginVersionMajor << '.' << plugin->pluginVersionMinor
                << '\n';
        }
        return kExitOk;
    } catch (const ToolError& e) {
        // Only ToolError is caught here; any other exception reaches the caller.
        return report(e, err);
    }
}

int runDescribe(const std::string& bundle, std::ostream& out, std::ostream& err)
{
    try {
        BundleSession session(bundle);
        // Printed only once complete, so a failure leaves no half document.
        std::ostringstream json;
        printDescription(json, bundle, session.loadAll());
        out << json.str();
        return kExitOk;
    } catch (const ToolError& e) {
        return report(e, err);
    }
}

}  // namespace tools
}  // namespace vitrel
