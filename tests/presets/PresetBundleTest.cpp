// Factory presets and the documentation page, found in the bundle the host
// really loaded: copies of built bundles in temporary folders, loaded by our
// host, in a temporary HOME.
#include "LogLines.h"
#include "TempFolder.h"
#include "definition/XMLEffectDefinition.h"
#include "host/EffectInstance.h"
#include "host/Host.h"
#include "host/Plugin.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using vitrel::host::EffectInstance;
using vitrel::host::ParamValue;

// Creates the parent folders first, because the copied bundle has no presets or doc folder until a
// test writes one.
void writeFile(const std::string& path, const std::string& content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Builds a one-parameter preset for the fixture effect; name, type and value are spliced in
// unescaped, so callers pass plain text.
std::string presetSetting(const std::string& name, const std::string& type, const std::string& value)
{
    return "<preset><meta><effect>Presets Fixture</effect></meta><parameters><param name=\"" + name + "\" type=\"" +
           type + "\" value=\"" + value + "\"/></parameters></preset>";
}

// Our processes whose parent is this one: zombies included, the browser
// launcher excluded once it has been handed to init.
std::vector<int> childProcesses()
{
    // Lists the numeric entries of /proc whose stat file names this process as parent.
    std::vector<int> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The command name in stat sits in parentheses and may itself contain spaces or ')', so
        // parsing starts after the last ')', where the state letter and parent pid follow.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == ::getpid()) {
            children.push_back(std::stoi(name));
        }
    }
    return children;
}

// Puts a folder in front of PATH for the object's lifetime; an unset PATH comes back as an empty
// string.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& front)
    {
        const char* path = std::getenv("PATH");
        previous_ = path ? path : "";
        ::setenv("PATH", (front + ":" + previous_).c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", previous_.c_str(), 1); }

private:
    std::string previous_;
};

// A copy of a built bundle in a temporary folder, loaded by our host.
class BundleCopy {
public:
    // The copy lands in a subfolder named parentName, so the name ends up inside every bundle path
    // the host sees, e.g. "my plug-ins" puts a space in it.
    BundleCopy(const std::string& built, const std::string& parentName)
    {
        const fs::path parent = fs::path(folder_.path()) / parentName;
        root_ = (parent / fs::path(built).filename()).string();
        fs::create_directories(parent);
        fs::copy(built, root_, fs::copy_options::recursive);
    }
    const std::string& root() const { return root_; }
    std::string resources() const { return root_ + "/Contents/Resources"; }

    // Opens the copied bundle rather than the built one, so presets and pages written into the
    // copy are what the effect finds.
    EffectInstance& load(const std::string& identifier)
    {
        plugin_ = &host_.loadPlugin(host_.openBundle(root_), identifier);
        return plugin_->createInstance(kOfxImageEffectContextFilter);
    }

private:
    // Declared before host_, so the files outlive the host: members are destroyed in reverse
    // order.
    vitrel_test::TempFolder folder_;
    std::string root_;
    vitrel::host::Host host_;
    vitrel::host::Plugin* plugin_ = nullptr;
};

std::vector<std::string> options(const EffectInstance& instance, const std::string& list)
{
    return instance.param(list)->props().getStrings(kOfxParamPropChoiceOption);
}

// A choice parameter is set by its index, carried as a double.
void pick(EffectInstance& instance, const std::string& list, int index)
{
    instance.changeParam(list, ParamValue::of({double(index)}));
}

const char* const kFixtureId = "com.quorvel.vitrel_fixture_presets";

TEST(PresetBundleTest, FactoryPresetsComeFromTheBundleTheHostLoaded)
{
    vitrel_test::TempHome home;
    BundleCopy bundle(VITREL_FIXTURE_BUNDLE, "my plug-ins");
    writeFile(bundle.resources() + "/presets/Bright.xml", presetSetting("gain", "float", "3.5"));
    writeFile(bundle.resources() + "/presets/Dim.xml", presetSetting("gain", "float", "0.25"));
    writeFile(bundle.resources() + "/presets/readme.txt", "not a preset");
    // The readme is not an .xml file and must not appear among the presets.
    EffectInstance& instance = bundle.load(kFixtureId);

    instance.pressButton("refresh_presets");  // the first preset action fills both dropdowns
    EXPECT_EQ(options(instance, "factory_preset_list"),
              (std::vector<std::string>{"Select from 2 presets", "Bright", "Dim"}));
    EXPECT_EQ(instance.param("factory_preset_list")->props().getInt(kOfxParamPropSecret), 0);

    pick(instance, "factory_preset_list", 2);
    EXPECT_EQ(instance.value("gain").numbers.at(0), 0.25);
    pick(instance, "factory_preset_list", 1);
    EXPECT_EQ(instance.value("gain").numbers.at(0), 3.5);
    // Picking a factory preset leaves the user dropdown on its header.
    EXPECT_EQ(instance.value("preset_list").numbers.at(0), 0.0);

    // Factory presets are read where they lie and cannot be deleted.
    instance.pressButton("delete_preset");
    EXPECT_EQ(instance.persistentMessage, "Cannot delete factory presets - select a user preset to delete");
    EXPECT_TRUE(fs::exists(bundle.resources() + "/presets/Bright.xml"));
    // The refused delete neither removes the file from the bundle nor copies it into the user
    // folder.
    EXPECT_FALSE(fs::exists(home.path() + "/.config/orvanevfx/presets/Presets Fixture/Bright.xml"));
}

TEST(PresetBundleTest, AnEmptyFactoryFolderHidesTheDropdown)
{
    vitrel_test::TempHome home;
    BundleCopy bundle(VITREL_FIXTURE_BUNDLE, "plug-ins");
    fs::create_directories(bundle.resources() + "/presets");
    EffectInstance& instance = bundle.load(kFixtureId);

    instance.pressButton("refresh_presets");
    // A secret value of 1 hides the dropdown, which keeps only a placeholder entry.
    EXPECT_EQ(instance.param("factory_preset_list")->props().getInt(kOfxParamPropSecret), 1);
    EXPECT_EQ(options(instance, "factory_preset_list"), std::vector<std::string>{"(no factory presets)"});
}

// The page's address reaches xdg-open as one argument, never through a
// shell, and the effect neither waits for the browser nor leaves a zombie.
TEST(PresetBundleTest, TheDocumentationPageOpensWithoutAShell)
{
    vitrel_test::TempHome home;
    vitrel_test::TempFolder tools;
    const std::string record = tools.path() + "/arguments.txt";
    // The fake opener sleeps first, then records the argument count and arguments into a .part
    // file and renames it, so the test never reads a half-written record.
    writeFile(tools.path() + "/xdg-open", "#!/bin/sh\nsleep 1\nprintf '%s\\n' \"$#\" \"$@\" > '" + record +
                                              ".part'\nmv '" + record + ".part' '" + record + "'\n");
    fs::permissions(tools.path() + "/xdg-open", fs::perms::owner_all);
    const ScopedPath path(tools.path());

    // Quotes, $( ), backticks and a semicolon in the bundle's folder: if any shell evaluated the
    // path, a PWNED file would appear.
    const std::string hostile = "it's \"odd\" $(touch PWNED) `touch PWNED`; touch PWNED";
    BundleCopy bundle(VITREL_FIXTURE_BUNDLE, hostile);
    writeFile(bundle.resources() + "/doc/index.html", "<html></html>");
    EffectInstance& instance = bundle.load(kFixtureId);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(instance.pressButton("tutorialsButton"), kOfxStatOK);
    // Returning well under the opener's 1 s sleep shows the button does not wait for the browser.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));  // the opener sleeps 1 s
    // An empty list means the launcher was neither left running nor left as an unreaped zombie
    // under this process.
    EXPECT_EQ(childProcesses(), std::vector<int>{});

    // Waits up to 200 × 50 ms = 10 s for the opener to finish its record.
    for (int i = 0; i < 200 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string page = bundle.resources() + "/doc/index.html";
    std::string encoded;
    // Percent-encodes exactly the characters the folder name adds, e.g. a space becomes %20 and a
    // semicolon %3B; every other character is expected verbatim.
    for (const char c : page) {
        if (c == ' ')
            encoded += "%20";
        else if (c == '\'')
            encoded += "%27";
        else if (c == '"')
            encoded += "%22";
        else if (c == '$')
            encoded += "%24";
        else if (c == '(')
            encoded += "%28";
        else if (c == ')')
            encoded += "%29";
        else if (c == '`')
            encoded += "%60";
        else if (c == ';')
            encoded += "%3B";
        else
            encoded += c;
    }
    // The record's first line is the argument count, so "1" proves the address arrived as a single
    // argument.
    EXPECT_EQ(vitrel_test::readText(record), "1\nfile://" + encoded + "\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "PWNED"));
    EXPECT_FALSE(fs::exists(home.path() + "/PWNED"));
}

TEST(PresetBundleTest, ShippedFactoryPresetsAllLoadIntoValuesThatDifferFromTheDefaults)
{
    vitrel_test::TempHome home;
    BundleCopy bundle(VITREL_V4_BUNDLE, "plug-ins");
    EffectInstance& instance = bundle.load("com.quorvel.vitrel_v4");
    const vitrel::XMLEffectDefinition definition(VITREL_V4_DOCUMENT);

    std::vector<std::string> names;
    for (const std::string& file : vitrel::PresetManager::listDirectory(bundle.resources() + "/presets")) {
        if (vitrel::PresetManager::endsWith(file, ".xml")) names.push_back(file.substr(0, file.size() - 4));
    }
    std::sort(names.begin(), names.end());
    // Guards the range of factory presets the shipped bundle is expected to hold.
    ASSERT_GE(names.size(), 6u);
    ASSERT_LE(names.size(), 8u);

    // Picking the header touches no values but is a preset action, so it fills both lists before
    // they are compared.
    pick(instance, "factory_preset_list", 0);  // the first preset action fills both dropdowns
    std::vector<std::string> expected = {"Select from " + std::to_string(names.size()) + " presets"};
    expected.insert(expected.end(), names.begin(), names.end());
    ASSERT_EQ(options(instance, "factory_preset_list"), expected);

    // Index 1 of the user list is Load Defaults, so the snapshot taken next holds the default
    // values.
    pick(instance, "preset_list", 1);
    std::map<std::string, ParamValue> defaults;
    for (const auto& parameter : definition.getParameters()) defaults[parameter.name] = instance.value(parameter.name);

    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Every value of the file is one the effect accepts as it is.
        std::string effect, version;
        const auto values =
            vitrel::PresetManager::loadPreset(bundle.resources() + "/presets/" + names[i] + ".xml", effect, version);
        EXPECT_EQ(effect, "Vitrel v4");
        // Each preset file sets every parameter the definition declares, and numeric ones stay
        // within their ranges.
        EXPECT_EQ(values.size(), definition.getParameters().size());
        for (const auto& [name, value] : values) {
            const auto& parameter = definition.getParameter(name);
            if (parameter.type == "float" || parameter.type == "int") {
                EXPECT_GE(value.asDouble(), parameter.minValue) << name;
                EXPECT_LE(value.asDouble(), parameter.maxValue) << name;
            }
        }

        // Resetting before each pick makes every comparison against the defaults concern this
        // preset alone.
        pick(instance, "preset_list", 1);
        pick(instance, "factory_preset_list", static_cast<int>(i + 1));
        EXPECT_EQ(instance.persistentMessage, "");
        int changed = 0;
        // At least one parameter must differ from its default, so no preset is a copy of the
        // defaults.
        for (const auto& [name, value] : defaults) changed += instance.value(name) == value ? 0 : 1;
        EXPECT_GT(changed, 0);
    }
}

TEST(PresetBundleTest, TheDocumentationPageCoversEveryControlAndPreset)
{
    const std::string page =
        vitrel_test::readText(std::string(VITREL_V4_BUNDLE) + "/Contents/Resources/doc/index.html");
    ASSERT_FALSE(page.empty());
    const vitrel::XMLEffectDefinition definition(VITREL_V4_DOCUMENT);
    for (const auto& parameter : definition.getParameters()) {
        // Labels must appear as element text, between a '>' and a '<'.
        EXPECT_NE(page.find(">" + parameter.label + "<"), std::string::npos) << parameter.label;
    }
    for (const std::string& file :
         vitrel::PresetManager::listDirectory(std::string(VITREL_V4_BUNDLE) + "/Contents/Resources/presets")) {
        // Preset names are taken without their 4-character ".xml" extension.
        EXPECT_NE(page.find(">" + file.substr(0, file.size() - 4) + "<"), std::string::npos) << file;
    }
    // Readable offline: nothing is fetched from elsewhere.
    EXPECT_EQ(page.find("http://"), std::string::npos);
    EXPECT_EQ(page.find("https://"), std::string::npos);
    // No src attribute at all, so the page loads no script, image or frame.
    EXPECT_EQ(page.find("src="), std::string::npos);
}

}  // namespace
