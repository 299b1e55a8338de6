// The exported entry points of an OFX binary: the only symbols it exports.
// Compiled into each plug-in module (not taken from an archive), so that
// the linker keeps them and gives them default visibility.

#include <algorithm>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ofx/PluginFactory.h"
#include "ofx/Suites.h"

namespace {

struct PluginRecords {
    std::vector<OfxPlugin> records;
    // Backing store for the identifiers; a deque never moves its strings.
    std::deque<std::string> identifiers;
};

// Both setters are called from C. Storing the host takes a lock, which could
// throw std::system_error; the host then sees a failure (or, through the
// record's void setter, a load that reports no host) instead of an exception.
bool storeHost(const OfxHost* host) noexcept
{
    try {
        OFX::Private::setHost(host);
        return true;
    } catch (...) {
        return false;
    }
}

void setHostFromRecord(OfxHost* host)
{
    storeHost(host);
}

// Builds the records from the program's factories; throws whatever they throw.
void buildRecords(PluginRecords& built)
{
    OFX::PluginFactoryArray factories;
    OFX::Plugin::getPluginIDs(factories);
    std::vector<OfxPluginEntryPoint*> seen;
    for (OFX::PluginFactory* factory : factories) {
        if (!factory) throw std::invalid_argument("getPluginIDs yielded a null factory");
        OfxPluginEntryPoint* entry = factory->getMainEntry();
        // A factory listed twice gets one record.
        if (!entry || std::find(seen.begin(), seen.end(), entry) != seen.end()) continue;
        seen.push_back(entry);
        built.identifiers.push_back(factory->getID());
        OfxPlugin record;
        record.pluginApi = kOfxImageEffectPluginApi;
        record.apiVersion = kOfxImageEffectPluginApiVersion;
        record.pluginIdentifier = built.identifiers.back().c_str();
        record.pluginVersionMajor = factory->getMajorVersion();
        record.pluginVersionMinor = factory->getMinorVersion();
        record.setHost = &setHostFromRecord;
        record.mainEntry = entry;
        built.records.push_back(record);
    }
}

// Builds one record per factory, once. The entry points are called from C,
// so nothing may be thrown out of them: a program whose getPluginIDs or
// factories fail (or that runs out of memory on the way) offers no plug-ins
// at all rather than a broken one.
PluginRecords& plugins()
{
    static PluginRecords store;
    static std::once_flag once;
    try {
        std::call_once(once, [] {
            try {
                buildRecords(store);
            } catch (...) {
                store.records.clear();
                store.identifiers.clear();
            }
        });
    } catch (...) {
        // call_once itself could not run (std::system_error): nothing was built.
    }
    return store;
}

}  // namespace

VITREL_OFX_EXPORT OfxStatus OfxSetHost(const OfxHost* host)
{
    return storeHost(host) ? kOfxStatOK : kOfxStatFailed;
}

VITREL_OFX_EXPORT int OfxGetNumberOfPlugins(void)
{
    return static_cast<int>(plugins().records.size());
}

VITREL_OFX_EXPORT OfxPlugin* OfxGetPlugin(int nth)
{
    std::vector<OfxPlugin>& records = plugins().records;
    if (nth < 0 || nth >= static_cast<int>(records.size())) return nullptr;
    return &records[static_cast<size_t>(nth)];
}
