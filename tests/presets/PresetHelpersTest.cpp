// Preset names, bundle names and places, and the documentation address.
#include "presets/DesktopOpener.h"
#include "presets/PluginBundle.h"
#include "presets/PresetControls.h"
#include "presets/PresetName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vitrel;

// withoutXmlSuffix removes one ".xml" ending, and problem returns an empty string for an
// acceptable name. Names with a slash or backslash, names starting with a dot, and the empty name
// are refused. "...xml" becomes ".." after the cut, so the check must run on the cut name.
TEST(PresetHelpersTest, NamesThatWouldLeaveThePresetFolderAreRefused)
{
    struct NameCase {
        std::string typed;
        std::string name;  // after one ".xml" is cut
        bool accepted;
    };
    const std::vector<NameCase> cases = {
        {"frosted glass", "frosted glass", true},
        {"glass.xml", "glass", true},
        {"a.xml.xml", "a.xml", true},
        {"Ünïcode ✓", "Ünïcode ✓", true},
        {"../escape", "../escape", false},
        {"sub/name", "sub/name", false},
        {"back\\slash", "back\\slash", false},
        {"/etc/passwd", "/etc/passwd", false},
        {".", ".", false},
        {"..", "..", false},
        {"...xml", "..", false},
        {".xml", "", false},
        {"", "", false},
        {".hidden", ".hidden", false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string name = PresetName::withoutXmlSuffix(c.typed);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(PresetName::problem(name).empty(), c.accepted) << PresetName::problem(name);
    }
}

TEST(PresetHelpersTest, BundleNamesAndPlaces)
{
    const std::vector<std::pair<std::string, std::string>> bundleNames = {
        {"/usr/OFX/Plugins/vitrel_v4.ofx.bundle/Contents/effects/vitrel_v4.xml", "vitrel_v4"},
        {"C:\\Plugins\\glass.xml", "glass"},
        {"plain.xml", "plain"},
        {".xml", ".xml"},
        {"noext", "noext"},
        {"/folder/", ""},
    };
    for (const auto& [path, name] : bundleNames) EXPECT_EQ(PresetControls::deriveBundleName(path), name) << path;

    const std::vector<std::pair<std::string, std::string>> roots = {
        {"/usr/OFX/Plugins/vitrel_v4.ofx.bundle/Contents/Linux-x86-64/vitrel_v4.ofx",
         "/usr/OFX/Plugins/vitrel_v4.ofx.bundle"},
        {"/home/u/my plug-ins/x.ofx.bundle/Contents/Linux-x86-64/x.ofx", "/home/u/my plug-ins/x.ofx.bundle"},
        {"/x.ofx.bundle/Contents/Linux-x86-64/x.ofx", "/x.ofx.bundle"},
        {"/usr/bin/vitrel-render", ""},
        {"/a/x.ofx.bundle/Contents/MacOS/x.ofx", ""},
        {"/a/x.bundle/Contents/Linux-x86-64/x.ofx", ""},
        {"/a/.ofx.bundle/Contents/Linux-x86-64/x.ofx", ""},
        {"x.ofx", ""},
    };
    for (const auto& [binary, root] : roots) EXPECT_EQ(PluginBundle::rootOfBinary(binary), root) << binary;

    // Linked into this program, the code has no bundle: the standard place is used.
    EXPECT_EQ(PluginBundle::rootOfThisBinary(), "");
    // With no bundle found, root uses the standard plugins folder for the given name.
    EXPECT_EQ(PluginBundle::root("vitrel_v4"), "/usr/OFX/Plugins/vitrel_v4.ofx.bundle");
}

TEST(PresetHelpersTest, DocumentationAddressesEscapeEverythingButPlainPathCharacters)
{
    EXPECT_EQ(DesktopOpener::fileAddress("/usr/OFX/Plugins/v.ofx.bundle/doc/index.html"),
              "file:///usr/OFX/Plugins/v.ofx.bundle/doc/index.html");
    // Space, double quote, dollar, parentheses, apostrophe, percent and semicolon are
    // percent-encoded, and é becomes its two UTF-8 bytes.
    EXPECT_EQ(DesktopOpener::fileAddress("/a b/\"q\" $(x)'%;/é"), "file:///a%20b/%22q%22%20%24%28x%29%27%25%3B/%C3%A9");
}

}  // namespace
