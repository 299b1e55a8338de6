// The preset controls of an effect instance, driven through our host the way
// a user drives them, on the plug-in of fixtures/presets.xml in a temporary
// HOME. Linked into this program the plug-in has no bundle, so it has no
// factory presets here (see PresetBundleTest.cpp for those).
#include "LinkedEffect.h"
#include "LogLines.h"
#include "TempFolder.h"
#include "host/Image.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using vitrel::host::EffectInstance;
using vitrel::host::ParamValue;
using vitrel_test::containsInOrder;
using vitrel_test::hasLineStartingWith;
using vitrel_test::logOf;

// Names the user preset folder under HOME and the log these tests read.
const std::string kEffect = "Presets Fixture";
// Second entry of the user dropdown whenever presets exist, and the only real one when none do.
const std::string kLoadDefaults = ">> Load Defaults <<";

struct Setting {
    std::string name;
    ParamValue value;
};

// A value of every kind a preset stores, none of them the default.
const std::vector<Setting> kLook = {
    {"gain", ParamValue::of({2.25})},
    {"spread", ParamValue::of({0.125})},
    {"passes", ParamValue::of({-2.0})},
    {"enabled", ParamValue::of({0.0})},
    {"caption", ParamValue::of(std::string("frosted, \"pane\" <b> & co"))},
    {"edge", ParamValue::of({2.0})},
    {"tint", ParamValue::of({0.25, 0.5, 0.75})},
    {"center", ParamValue::of({0.3, 0.7})},
    {"light", ParamValue::of({-1.0, 2.5, 3.0})},
    {"overlay_colour", ParamValue::of({0.1, 0.2, 0.3, 0.4})},
    {"texture_file", ParamValue::of(std::string("/textures/a b.exr"))},
};

// Does not create folders; callers create the preset folder first.
void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Members initialise in declaration order, so the temporary HOME is in place before the linked
// effect and its instance are created, and it outlives them.
class PresetControlsTest : public ::testing::Test {
protected:
    explicit PresetControlsTest(vitrel::host::HostConfig config = vitrel::host::HostConfig())
        : linked(std::move(config)), instance(linked.createInstance())
    {}

    std::string folder() const { return home.path() + "/.config/orvanevfx/presets/" + kEffect; }

    std::vector<std::string> options(const std::string& list) const
    {
        return instance.param(list)->props().getStrings(kOfxParamPropChoiceOption);
    }
    // A choice's selected index is the first number of its value.
    int selected(const std::string& list) const { return static_cast<int>(instance.value(list).numbers.at(0)); }
    void pick(const std::string& list, int index) { instance.changeParam(list, ParamValue::of({double(index)})); }
    // Every press must report success, including those whose failure shows only in
    // persistentMessage.
    void press(const std::string& button) { EXPECT_EQ(instance.pressButton(button), kOfxStatOK); }
    // Types the name into the Preset Name field and presses Save, as a user would.
    void save(const std::string& name)
    {
        instance.setValue("preset_name", ParamValue::of(name));
        press("save_preset");
    }
    void set(const std::vector<Setting>& settings)
    {
        for (const Setting& s : settings) instance.setValue(s.name, s.value);
    }
    // The values of `settings`' parameters equal theirs (vector components
    // travel in single precision).
    void expectValues(const std::vector<Setting>& settings) const
    {
        for (const Setting& s : settings) {
            SCOPED_TRACE(s.name);
            const ParamValue value = instance.value(s.name);
            EXPECT_EQ(value.text, s.value.text);
            ASSERT_EQ(value.numbers.size(), s.value.numbers.size());
            for (std::size_t i = 0; i < value.numbers.size(); ++i) {
                // Scalars must match exactly; vectors get 1e-6 because their components pass
                // through single precision.
                EXPECT_NEAR(value.numbers[i], s.value.numbers[i], s.value.numbers.size() > 1 ? 1e-6 : 0.0);
            }
        }
    }
    // Snapshots the current values of the parameters kLook sets, used to capture defaults before
    // any change.
    std::vector<Setting> current() const
    {
        std::vector<Setting> values;
        for (const Setting& s : kLook) values.push_back({s.name, instance.value(s.name)});
        return values;
    }

    vitrel_test::TempHome home;
    vitrel_test::LinkedEffect linked;
    EffectInstance& instance;
};

// The first action is a save, before any render: the controls are found at once.
TEST_F(PresetControlsTest, SaveThenLoadRestoresEveryKindAndLoadDefaultsResets)
{
    const std::vector<Setting> defaults = current();
    set(kLook);
    // The name already ends in ".xml", and the save must not add a second extension.
    save("look.xml");

    EXPECT_TRUE(std::filesystem::is_regular_file(folder() + "/look.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder() + "/look.xml.xml"));
    // The header counts only user presets; the new preset is selected at index 2.
    EXPECT_EQ(options("preset_list"), (std::vector<std::string>{"Select from 1 preset", kLoadDefaults, "look"}));
    EXPECT_EQ(selected("preset_list"), 2);

    pick("preset_list", 1);
    expectValues(defaults);
    EXPECT_EQ(selected("preset_list"), 1);
    // Loading defaults does not move the factory dropdown off its header.
    EXPECT_EQ(selected("factory_preset_list"), 0);

    pick("preset_list", 2);
    expectValues(kLook);

    const std::string path = folder() + "/look.xml";
    // The "11 parameters" in the log equal the number of kLook entries.
    EXPECT_TRUE(containsInOrder(logOf(kEffect), {
                                                    "[INFO] Save Preset button clicked!",
                                                    "[INFO] Saving preset to: " + path,
                                                    "[INFO] Preset saved: " + path,
                                                    "[INFO] Selected saved preset 'look' at index 2",
                                                    "[INFO] Load Defaults selected - resetting to XML defaults",
                                                    "[INFO] Default values loaded: 11 parameters reset",
                                                    "[INFO] Preset dropdown changed to index 2 - auto-loading",
                                                    "[INFO] Loading preset from dropdown: look (index 2)",
                                                    "[INFO] Preset loaded: " + path + " (11 parameters applied)",
                                                }));
    // Only the controls the framework defines are fetched, and this document
    // defines "load_preset" itself.
    EXPECT_FALSE(hasLineStartingWith(logOf(kEffect), "[ERROR] Failed to fetch"));
}

TEST_F(PresetControlsTest, DropdownFollowsSavesDeletesAndRefreshes)
{
    save("b");
    save("a");
    save("C");
    EXPECT_EQ(options("preset_list"),
              (std::vector<std::string>{"Select from 3 presets", kLoadDefaults, "C", "a", "b"}));
    EXPECT_EQ(selected("preset_list"), 2);

    // Files added outside the effect appear on refresh; files no preset
    // action could reach again do not.
    for (const char* name : {"Zed.xml", ".hidden.xml", ".xml", "notes.txt"}) writeFile(folder() + "/" + name, "x");
    // ".hidden.xml", ".xml" and "notes.txt" are not listed, and the selection goes back to the
    // header.
    press("refresh_presets");
    EXPECT_EQ(options("preset_list"),
              (std::vector<std::string>{"Select from 4 presets", kLoadDefaults, "C", "Zed", "a", "b"}));
    EXPECT_EQ(selected("preset_list"), 0);

    // Index 4 is "a" in [header, Load Defaults, C, Zed, a, b].
    pick("preset_list", 4);
    press("delete_preset");
    EXPECT_FALSE(std::filesystem::exists(folder() + "/a.xml"));
    EXPECT_EQ(options("preset_list"),
              (std::vector<std::string>{"Select from 3 presets", kLoadDefaults, "C", "Zed", "b"}));

    // Index 0 is the header and 1 is Load Defaults; neither is a user preset.
    for (int index : {0, 1}) {
        pick("preset_list", index);
        press("delete_preset");
        EXPECT_EQ(instance.persistentMessage,
                  "No user preset selected - choose a preset from 'My Presets' dropdown first");
    }
    // The list closes up after each delete, so index 2 removes C, then Zed, then b.
    for (int i = 0; i < 3; ++i) {
        pick("preset_list", 2);
        press("delete_preset");
    }
    // With no presets the header becomes a placeholder and Load Defaults stays.
    EXPECT_EQ(options("preset_list"), (std::vector<std::string>{"(no presets found)", kLoadDefaults}));
    EXPECT_EQ(instance.persistentMessage, "");  // the last delete succeeded
    EXPECT_TRUE(containsInOrder(logOf(kEffect),
                                {"[INFO] Deleted preset: a", "[INFO] Deleted preset: C", "[INFO] Deleted preset: Zed",
                                 "[INFO] Deleted preset: b", "[INFO] Preset list refreshed: 0 presets found"}));
}

TEST_F(PresetControlsTest, NamesThatLeaveThePresetFolderAreRefusedAndTouchNothing)
{
    // A preset one level up, which "../escape" would reach.
    std::filesystem::create_directories(folder());
    // Sits in the parent of the effect's preset folder, where a name that climbs one level would
    // reach.
    const std::string outside = home.path() + "/.config/orvanevfx/presets/escape.xml";
    writeFile(outside, R"(<preset><parameters><param name="gain" type="float" value="3"/></parameters></preset>)");

    const std::vector<std::string> refused = {"../escape", "sub/x", "back\\slash", "/tmp/absolute", ".",
                                              "..",        ".xml",  "...xml",      ".hidden"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        save(name);
        // rfind with position 0 checks that the message starts with the prefix.
        EXPECT_EQ(instance.persistentMessage.rfind("Refused preset name '", 0), 0u) << instance.persistentMessage;
        // Load is refused too, with the same name still in the Preset Name field.
        press("load_preset");
        EXPECT_EQ(instance.persistentMessage.rfind("Refused preset name '", 0), 0u) << instance.persistentMessage;
    }
    // No refused name left a file in the preset folder, outside it, or changed gain from its
    // default 0.5.
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute.xml"));
    EXPECT_EQ(vitrel_test::readText(outside),
              R"(<preset><parameters><param name="gain" type="float" value="3"/></parameters></preset>)");
    EXPECT_EQ(instance.value("gain").numbers.at(0), 0.5);
    EXPECT_TRUE(containsInOrder(logOf(kEffect), {"[ERROR] Refused preset name '../escape': ",
                                                 "[ERROR] Refused preset name '': the name is empty"}));

    // The next successful preset action clears the message.
    save("fine");
    EXPECT_EQ(instance.persistentMessage, "");
}

TEST_F(PresetControlsTest, ACorruptPresetChangesNothing)
{
    std::filesystem::create_directories(folder());
    // A truncated file, a preset with no parameters, and a document with a different root element.
    writeFile(folder() + "/broken.xml", "<preset><parameters><param name=\"gain\" value=\"3\"");
    writeFile(folder() + "/empty.xml", "<preset/>");
    writeFile(folder() + "/foreign.xml", "<effect><param name=\"gain\" type=\"float\" value=\"3\"/></effect>");
    press("refresh_presets");
    ASSERT_EQ(options("preset_list"),
              (std::vector<std::string>{"Select from 3 presets", kLoadDefaults, "broken", "empty", "foreign"}));
    set(kLook);

    const std::vector<std::pair<int, std::string>> picks = {
        {2, "[ERROR] Failed to load preset file: " + folder() + "/broken.xml"},
        {3, "[INFO] Preset loaded: " + folder() + "/empty.xml (0 parameters)"},
        {4, "[ERROR] Invalid preset file (no <preset> root): " + folder() + "/foreign.xml"},
    };
    for (const auto& [index, reason] : picks) {
        SCOPED_TRACE(index);
        pick("preset_list", index);
        // Every failed load leaves the previous values in place.
        expectValues(kLook);
        // The path is rebuilt from the dropdown entry, so it names the file that was picked.
        const std::string path = folder() + "/" + options("preset_list")[static_cast<std::size_t>(index)] + ".xml";
        // A preset that applies no parameters is reported like a file that fails to parse.
        EXPECT_EQ(instance.persistentMessage, "Failed to load preset or preset is empty: " + path);
        EXPECT_TRUE(
            containsInOrder(logOf(kEffect), {reason, "[ERROR] Failed to load preset or preset is empty: " + path}));
    }
    pick("preset_list", 1);
    // Picking Load Defaults succeeds and clears the message.
    EXPECT_EQ(instance.persistentMessage, "");
}

TEST_F(PresetControlsTest, EntriesAreAppliedThroughConversionsAndClampedToTheirRanges)
{
    std::filesystem::create_directories(folder());
    writeFile(folder() + "/hand made.xml", R"(<?xml version="1.0"?>
<preset>
  <meta><effect>Other Effect</effect><version>7</version></meta>
  <parameters>
    <param name="gain" type="float" value="99"/>
    <param name="passes" type="float" value="-100.5"/>
    <param name="spread" type="int" value="4"/>
    <param name="edge" type="bool" value="1"/>
    <param name="center" type="float" value="0.9"/>
    <param name="caption" type="float" value="1.5"/>
    <param name="ghost" type="float" value="1"/>
    <param name="preset_list" type="int" value="1"/>
  </parameters>
</preset>
)");
    // The refresh lists "hand made" at index 2, the only user preset.
    press("refresh_presets");
    pick("preset_list", 2);

    expectValues({
        {"gain", ParamValue::of({4.0})},     // clamped to the range 0 to 4
        {"passes", ParamValue::of({-5.0})},  // truncated, then clamped to -5 to 8
        {"spread", ParamValue::of({4.0})},
        {"edge", ParamValue::of({1.0})},         // a boolean selects option 1
        {"center", ParamValue::of({0.0, 0.0})},  // a single number is no vector
        {"caption", ParamValue::of(std::string("1.500000"))},
    });
    // One entry that fails to apply neither deselects the preset nor raises a message; it is only
    // logged, as is the effect mismatch.
    EXPECT_EQ(selected("preset_list"), 2);
    EXPECT_EQ(instance.persistentMessage, "");
    EXPECT_TRUE(containsInOrder(
        logOf(kEffect),
        {
            "[INFO] Preset was created for 'Other Effect' but loading into 'Presets Fixture' - some parameters may "
            "not apply",
            "[INFO] Preset parameter 'ghost' not found in effect - skipping",
            "[INFO] Preset value 99 of 'gain' is outside [0, 4]; using 4",
            "[ERROR] Failed to apply preset parameter 'preset_list': Parameter not found: preset_list",
        }));
}

TEST_F(PresetControlsTest, TheFirstRenderFillsTheDropdownsOnce)
{
    std::filesystem::create_directories(folder());
    writeFile(folder() + "/one.xml", "<preset/>");
    // The file exists, but nothing fills the dropdown before the first render or preset action.
    EXPECT_EQ(options("preset_list"), std::vector<std::string>{"(no presets found)"});

    const OfxRectI bounds{0, 0, 4, 4};
    // Both clips get 4×4 images so the render can run.
    instance.clip("Source")->setImage(std::make_shared<vitrel::host::Image>(bounds));
    instance.clip(kOfxImageEffectOutputClipName)->setImage(std::make_shared<vitrel::host::Image>(bounds));
    instance.render(vitrel::host::RenderRequest());
    EXPECT_EQ(options("preset_list"), (std::vector<std::string>{"Select from 1 preset", kLoadDefaults, "one"}));
    // No factory presets where a linked plug-in looks for them: the dropdown is hidden.
    EXPECT_EQ(instance.param("factory_preset_list")->props().getInt(kOfxParamPropSecret), 1);

    // A later render does not refill: a preset added since is not listed.
    writeFile(folder() + "/two.xml", "<preset/>");
    instance.render(vitrel::host::RenderRequest());
    // Still the header, Load Defaults and one: the refill happens only once.
    EXPECT_EQ(options("preset_list").size(), 3u);
}

// Runs the fixture on a host that offers no message suite.
class PresetControlsWithoutMessagesTest : public PresetControlsTest {
protected:
    PresetControlsWithoutMessagesTest() : PresetControlsTest(withoutMessageSuite()) {}
    static vitrel::host::HostConfig withoutMessageSuite()
    {
        vitrel::host::HostConfig config;
        config.omittedSuites = {vitrel::host::OptionalSuite::Message};
        return config;
    }
};

TEST_F(PresetControlsWithoutMessagesTest, FailuresAreStillLogged)
{
    // An empty name fails; without a message suite the error reaches only the log, and
    // persistentMessage stays empty.
    save("");
    EXPECT_TRUE(
        hasLineStartingWith(logOf(kEffect), "[ERROR] No preset name specified - enter a name in 'Preset Name' field"));
    EXPECT_EQ(instance.persistentMessage, "");
}

}  // namespace
