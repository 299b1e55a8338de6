// The shipped vitrel_v4 bundle, loaded from the build tree by our host the
// way an editor loads it. Each test runs in a fresh process (CTest).
#include "LogLines.h"
#include "gpu/Backends.h"
#include "host/EffectInstance.h"
#include "host/Host.h"
#include "host/Plugin.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/api/ofx_param.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace vitrel;

namespace {

using vitrel::host::Host;
using vitrel_test::containsInOrder;
using vitrel_test::readLines;

// The identifier the factory derives from the definition file's name, which is the base name of
// kDefinitionPath.
const std::string kIdentifier = "com.quorvel.vitrel_v4";
// The entry log, named after the bundle, holds everything up to the moment an instance switches
// the logger to the effect's name.
const std::string kEntryLog = "/tmp/vitrel_v4_plugin_log.txt";
// At start-up the previous session's entry log is moved to this path, as the listing test checks.
const std::string kEntryOld = "/tmp/vitrel_v4_plugin_log.old";
// The effect's own log takes the XML effect name "Vitrel v4", space included, once an instance
// exists.
const std::string kEffectLog = "/tmp/Vitrel v4_plugin_log.txt";
const std::string kDefinitionPath = "/usr/OFX/Plugins/vitrel_v4.ofx.bundle/Contents/effects/vitrel_v4.xml";

// Listing only: the log's buffered lines reach the file when the process
// ends, so the listing runs in a child process that exits normally.
TEST(GlassBundleTest, ListingOffersTheEffectAndLogsTheStartUpKeepingThePreviousSession)
{
    // Clearing the .old file and seeding the entry log with one known line lets the checks below
    // tell that start-up moved the previous file aside rather than appending to it or deleting it.
    std::remove(kEntryOld.c_str());
    std::ofstream(kEntryLog) << "previous session\n";

    // The block runs in a child process and exits with 0 only when the bundle lists exactly one
    // plugin with the expected identifier and version 1.0; the empty pattern accepts any stderr
    // output.
    EXPECT_EXIT(
        {
            Host host;
            vitrel::host::PluginBinary& binary = host.openBundle(VITREL_V4_BUNDLE);
            const bool listed = binary.plugins().size() == 1 && binary.plugins()[0]->pluginIdentifier == kIdentifier &&
                                binary.plugins()[0]->pluginVersionMajor == 1 &&
                                binary.plugins()[0]->pluginVersionMinor == 0;
            std::exit(listed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // The seeded line now sits alone in the .old file, so the previous session's log was carried
    // over whole.
    EXPECT_EQ(readLines(kEntryOld), std::vector<std::string>{"previous session"});
    // Lines such as "Session time: " stop before text that varies between runs. The level starts
    // at INFO and the XML then sets debug, which is why the DEBUG lines after it appear, and the
    // logger's own destruction at process exit writes the last expected line.
    EXPECT_TRUE(containsInOrder(readLines(kEntryLog),
                                {
                                    "=== vitrel_v4 Plugin Session Started ===",
                                    "Session time: ",
                                    "Log file: /tmp/vitrel_v4_plugin_log.txt",
                                    "Debug level: INFO",
                                    "[INFO] Creating factory for effect: vitrel_v4",
                                    "[INFO] XML path: " + kDefinitionPath,
                                    "[INFO] Loaded XML from embedded binary (release build)",
                                    "[INFO] Debug level set from XML: debug",
                                    "[DEBUG] EffectDefinitionRegistry registered definition for 'Vitrel v4'",
                                    "[DEBUG] Registered XML definition for 'Vitrel v4' with EffectDefinitionRegistry",
                                    "[DEBUG] GenericEffectFactory::constructor finishing",
                                    "[INFO] === Logger Destroyed ===",
                                }));
}

TEST(GlassBundleTest, DescribesFloatRgbaInFilterAndGeneralWithCudaOnlyWhenBuilt)
{
    Host host;
    // Loading parses the bundle and describes the plugin, so the descriptor properties read below
    // come from the factory's describe step.
    vitrel::host::Plugin& plugin = host.loadPlugin(host.openBundle(VITREL_V4_BUNDLE), kIdentifier);
    const vitrel::host::PropertySet& props = plugin.descriptor().props();

    EXPECT_EQ(props.getString(kOfxPropLabel), "Vitrel v4");
    EXPECT_EQ(props.getString(kOfxImageEffectPluginPropGrouping), "Orvane VFX");
    // Both contexts are offered, filter first, and only float pixels; neither tiles nor multiple
    // resolutions are supported.
    EXPECT_EQ(props.getStrings(kOfxImageEffectPropSupportedContexts),
              (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
    EXPECT_EQ(props.getStrings(kOfxImageEffectPropSupportedPixelDepths), std::vector<std::string>{kOfxBitDepthFloat});
    EXPECT_EQ(props.getInt(kOfxImageEffectPropSupportsTiles), 0);
    EXPECT_EQ(props.getInt(kOfxImageEffectPropSupportsMultiResolution), 0);

    // A CPU-only binary must not invite device-memory images, and no binary
    // renders OpenCL.
    const std::string cuda = gpu::cudaBackendBuilt() ? "true" : "false";
    // The CUDA flags are the strings "true" or "false" and follow whether the CUDA backend was
    // compiled in, while OpenCL is always "false".
    EXPECT_EQ(props.getString(kOfxImageEffectPropCudaRenderSupported), cuda);
    EXPECT_EQ(props.getString(kOfxImageEffectPropCudaStreamSupported), cuda);
    EXPECT_EQ(props.getString(kOfxImageEffectPropOpenCLRenderSupported), "false");

    // The host's own list of contexts must agree with the contexts the descriptor advertises.
    EXPECT_EQ(plugin.contexts(),
              (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
}

// One expected framework parameter: the same label is expected in all three OFX label properties,
// and an empty parent marks a top-level group.
struct FrameworkParam {
    std::string name;
    std::string type;
    std::string label;
    std::string hint;
    std::string parent;
};

TEST(GlassBundleTest, FrameworkControlsSurroundTheDocumentParameters)
{
    Host host;
    vitrel::host::Plugin& plugin = host.loadPlugin(host.openBundle(VITREL_V4_BUNDLE), kIdentifier);

    // Each context is described separately, so every check repeats for filter and general.
    for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
        SCOPED_TRACE(context);
        const vitrel::host::Effect* descriptor = plugin.contextDescriptor(context);
        ASSERT_NE(descriptor, nullptr);

        std::vector<std::string> clips;
        for (const auto& clip : descriptor->clips()) clips.push_back(clip->name());
        // Clips are expected in this order: the Source input, the HeightMap input, then the
        // Output.
        EXPECT_EQ(clips, (std::vector<std::string>{"Source", "HeightMap", "Output"}));

        std::vector<std::string> names;
        for (const auto& param : descriptor->params().params()) names.push_back(param->name());
        // The head slice needs nine names and the tail slice two, so the assertion stops the test
        // before slicing a shorter list.
        ASSERT_GE(names.size(), 10u);
        // The list opens with the presets group and its six controls, then the document's "Main"
        // and its first parameter, "alpha_softness".
        const std::vector<std::string> head(names.begin(), names.begin() + 9);
        EXPECT_EQ(head, (std::vector<std::string>{"presetsHelp", "factory_preset_list", "preset_list", "delete_preset",
                                                  "preset_name", "save_preset", "tutorialsButton", "Main",
                                                  "alpha_softness"}));
        // The Global Blend group and its Blend slider close the list, after every parameter from
        // the document.
        const std::vector<std::string> tail(names.end() - 2, names.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"Global Blend", "Blend"}));

        const std::vector<FrameworkParam> expected = {
            {"presetsHelp", kOfxParamTypeGroup, "Presets & Help", "Save and load effect presets, access documentation",
             ""},
            {"factory_preset_list", kOfxParamTypeChoice, "Factory Presets",
             "Select a factory preset to apply it immediately", "presetsHelp"},
            {"preset_list", kOfxParamTypeChoice, "My Presets", "Select a user preset to apply it immediately",
             "presetsHelp"},
            {"delete_preset", kOfxParamTypePushButton, "Delete", "Delete the selected preset", "presetsHelp"},
            {"preset_name", kOfxParamTypeString, "Save As", "Enter name for new preset (e.g., frosted_glass)",
             "presetsHelp"},
            {"save_preset", kOfxParamTypePushButton, "Save", "Save current parameters with the given name",
             "presetsHelp"},
            {"tutorialsButton", kOfxParamTypePushButton, "Tutorials & Documentation",
             "View tutorials, guides, and documentation for this effect", "presetsHelp"},
            {"Global Blend", kOfxParamTypeGroup, "Global Blend", "Blend the effect with the original image", ""},
            {"Blend", kOfxParamTypeDouble, "Blend",
             "Amount of effect to apply (0.0 = original image, 1.0 = full effect)", "Global Blend"},
        };
        for (const FrameworkParam& want : expected) {
            SCOPED_TRACE(want.name);
            const vitrel::host::Param* param = descriptor->param(want.name);
            ASSERT_NE(param, nullptr);
            const vitrel::host::PropertySet& p = param->props();
            EXPECT_EQ(param->type(), want.type);
            EXPECT_EQ(p.getString(kOfxPropLabel), want.label);
            EXPECT_EQ(p.getString(kOfxPropShortLabel), want.label);
            EXPECT_EQ(p.getString(kOfxPropLongLabel), want.label);
            EXPECT_EQ(p.getString(kOfxParamPropHint), want.hint);
            EXPECT_EQ(p.getString(kOfxParamPropParent), want.parent);
        }

        // The presets group starts collapsed and the Global Blend group starts open.
        EXPECT_EQ(descriptor->param("presetsHelp")->props().getInt(kOfxParamPropGroupOpen), 0);
        EXPECT_EQ(descriptor->param("Global Blend")->props().getInt(kOfxParamPropGroupOpen), 1);
        // With no preset files found, each choice list holds a single placeholder option.
        EXPECT_EQ(descriptor->param("factory_preset_list")->props().getStrings(kOfxParamPropChoiceOption),
                  std::vector<std::string>{"(no factory presets)"});
        EXPECT_EQ(descriptor->param("preset_list")->props().getStrings(kOfxParamPropChoiceOption),
                  std::vector<std::string>{"(no presets found)"});
        const vitrel::host::PropertySet& blend = descriptor->param("Blend")->props();
        // Blend runs from 0 to 1 in both range and display range and defaults to 1, which its hint
        // describes as the full effect.
        EXPECT_EQ(blend.getDoubles(kOfxParamPropMin), std::vector<double>{0.0});
        EXPECT_EQ(blend.getDoubles(kOfxParamPropMax), std::vector<double>{1.0});
        EXPECT_EQ(blend.getDoubles(kOfxParamPropDisplayMin), std::vector<double>{0.0});
        EXPECT_EQ(blend.getDoubles(kOfxParamPropDisplayMax), std::vector<double>{1.0});
        EXPECT_EQ(blend.getDoubles(kOfxParamPropDefault), std::vector<double>{1.0});
        EXPECT_EQ(blend.getDouble(kOfxParamPropIncrement), 0.01);
    }
}

// Loading, one instance and its destruction: the entry's file ends where the
// instance moves the log to the effect's own name, blank included.
TEST(GlassBundleTest, InstanceMovesTheLogToTheEffectNameAndLogsItsLifecycle)
{
    // Removing the effect's log first keeps lines left by an earlier run from satisfying the
    // ordered check at the end.
    std::remove(kEffectLog.c_str());
    {
        Host host;
        vitrel::host::Plugin& plugin = host.loadPlugin(host.openBundle(VITREL_V4_BUNDLE), kIdentifier);
        vitrel::host::EffectInstance& instance = plugin.createInstance(kOfxImageEffectContextFilter);
        plugin.destroyInstance(instance);
    }

    // The GPU setup lines depend on the build: with CUDA the flags are set and the context is
    // warmed up, and without it the log says that CUDA rendering is not advertised.
    std::vector<std::string> gpuLines = {"[DEBUG] About to set GPU support flags"};
    if (gpu::cudaBackendBuilt()) {
        gpuLines.insert(gpuLines.end(),
                        {"[DEBUG] Windows/Linux detected - setting CUDA flags",
                         "[DEBUG] CUDA support enabled with stream support", "[DEBUG] GPU support setup complete",
                         "[DEBUG] Initializing CUDA context (warm-up)...",
                         "[DEBUG] CUDA context warm-up complete in "});
    } else {
        gpuLines.insert(gpuLines.end(), {"[DEBUG] CUDA backend not built in - CUDA rendering not advertised",
                                         "[DEBUG] GPU support setup complete"});
    }
    // The expected lines start at the factory constructor's last line; describe logs its own call
    // at ERROR level.
    std::vector<std::string> expected = {
        "[DEBUG] GenericEffectFactory::constructor finishing",
        "[ERROR] 🔵 GenericEffectFactory::describe called for 'Vitrel v4'",
        "[DEBUG]   Plugin identifier: com.quorvel.vitrel_v4",
        "[DEBUG]   Effect name from XML: Vitrel v4",
    };
    expected.insert(expected.end(), gpuLines.begin(), gpuLines.end());
    // Describing in context logs in the same order as the parameter list checked above: clips,
    // then presets and help, the document's parameters and Global Blend; creating the instance
    // follows.
    expected.insert(expected.end(),
                    {
                        "[INFO] GenericEffectFactory::describe for 'Vitrel v4': hasXmlOverlays=0, hasCenterParam=0, "
                        "supportsOverlays=1",
                        "[INFO] GenericEffectFactory::describe completed successfully",
                        "[DEBUG] GenericEffectFactory::describeInContext called",
                        "[INFO] ✓ XML clips created successfully!",
                        "[INFO] ✓ Presets & Help section added (hardcoded)",
                        "[INFO] ✓ XML effect parameters (middle section) added",
                        "[INFO] ✓ Global Blend parameter added",
                        "[INFO] ✓ XML parameters created successfully",
                        "[INFO] GenericEffectFactory::describeInContext completed successfully",
                        "[DEBUG] GenericEffectFactory::createInstance called",
                        "[DEBUG]   Factory XML file: " + kDefinitionPath,
                        "[DEBUG] GenericEffect constructor: " + kDefinitionPath,
                        "[INFO] Loaded XML from embedded binary (release build)",
                        "[INFO] === Switching to new effect: Vitrel v4 ===",
                    });
    const std::vector<std::string> entry = readLines(kEntryLog);
    EXPECT_TRUE(containsInOrder(entry, expected));
    // Switching to the effect's name is the entry file's final line: every later line, including
    // the instance's destruction, goes to the effect's own log.
    EXPECT_EQ(entry.back(), "[INFO] === Switching to new effect: Vitrel v4 ===");

    // The effect's log opens a fresh session at DEBUG, taken from the XML, and ends with the
    // destructor lines, which are logged at ERROR level.
    EXPECT_TRUE(
        containsInOrder(readLines(kEffectLog), {
                                                   "=== Vitrel v4 Plugin Session Started ===",
                                                   "Session time: ",
                                                   "Log file: /tmp/Vitrel v4_plugin_log.txt",
                                                   "Debug level: DEBUG",
                                                   "[DEBUG] XML debug level: debug",
                                                   "[DEBUG] GenericEffect constructor completed: 3 clips fetched",
                                                   "[ERROR] 🔴 GenericEffect destructor START",
                                                   "[ERROR] 🔴 GenericEffect destroyed",
                                               }));
}

}  // namespace
