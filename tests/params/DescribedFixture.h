#pragma once

// Loads a fixture bundle into our OFX host, which sends Load, Describe and
// DescribeInContext, so tests can read what the plug-in described: its
// parameters and clips with the properties it set, and its log (matched with
// the line helpers of tests/support/LogLines.h).

#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

#include "host/Host.h"
#include "host/HostConfig.h"
#include "host/Plugin.h"

class DescribedFixture {
public:
    // `bundle` is the name given to vitrel_add_effect_bundle.
    explicit DescribedFixture(const std::string& bundle, vitrel::host::HostConfig config = vitrel::host::HostConfig());

    vitrel::host::Host& host() { return host_; }
    vitrel::host::Plugin& plugin() { return *plugin_; }
    // The descriptor of the general context (every fixture is described in it).
    vitrel::host::Effect& described();

private:
    vitrel::host::Host host_;
    vitrel::host::Plugin* plugin_ = nullptr;
};

// A property's values as text: ints in decimal, doubles as "%g" prints them.
std::vector<std::string> propertyValues(const vitrel::host::PropertySet& props, const std::string& name);
std::set<std::string> namesSetByPlugin(const vitrel::host::PropertySet& props);

// The lines the plug-in logs from now on in "/tmp/<bundle>_plugin_log.txt".
// The log buffers lines below ERROR; given a loaded plug-in, lines() first
// has it write an ERROR line (a second Describe), which flushes the rest.
class BundleLog {
public:
    explicit BundleLog(const std::string& bundle);
    std::vector<std::string> lines(vitrel::host::Plugin* flushThrough) const;

private:
    std::string path_;
    ino_t inode_ = 0;
    off_t start_ = 0;
};
