// vitrel-render --list and --describe against the sample plug-in's bundle.

#include <gtest/gtest.h>

#include "StrictJson.h"
#include "ToolRunner.h"

namespace vitrel {
namespace tools {
namespace test {
namespace {

// Everything the sample plug-in's describe action sets.
const char kEffectProperties[] = R"({
  "OfxPropLabel": ["Vitrel Sample"],
  "OfxPropShortLabel": ["Sample"],
  "OfxPropLongLabel": ["Vitrel Sample Invert"],
  "OfxImageEffectPluginPropGrouping": ["Vitrel Tests"],
  "OfxPropPluginDescription": ["Inverts its source; exercises the OFX support layer."],
  "OfxImageEffectPropSupportedContexts": ["OfxImageEffectContextFilter", "OfxImageEffectContextGeneral"],
  "OfxImageEffectPropSupportedPixelDepths": ["OfxBitDepthFloat"],
  "OfxImageEffectPluginPropSingleInstance": [0],
  "OfxImageEffectPluginPropHostFrameThreading": [0],
  "OfxImageEffectPropSupportsMultiResolution": [0],
  "OfxImageEffectPropSupportsTiles": [0],
  "OfxImageEffectPropTemporalClipAccess": [0],
  "OfxImageEffectPluginPropFieldRenderTwiceAlways": [0],
  "OfxImageEffectPropSupportsMultipleClipPARs": [0],
  "OfxImageEffectPropNoSpatialAwareness": ["false"],
  "OfxImageEffectPropCudaRenderSupported": ["false"],
  "OfxImageEffectPropOpenCLRenderSupported": ["false"],
  "OfxImageEffectPluginPropOverlayInteractV1": ["<pointer>"],
  "OfxImageEffectPluginPropOverlayInteractV2": ["<pointer>"]
})";

// Everything its describe-in-context action defines, the same in both contexts.
const char kContextContent[] = R"({
  "properties": {},
  "clips": [
    {"name": "Source", "properties": {
      "OfxImageEffectPropSupportedComponents": ["OfxImageComponentRGBA"],
      "OfxImageEffectPropTemporalClipAccess": [0],
      "OfxImageEffectPropSupportsTiles": [0]}},
    {"name": "Matte", "properties": {
      "OfxImageEffectPropSupportedComponents": ["OfxImageComponentRGBA"],
      "OfxImageClipPropOptional": [1],
      "OfxImageClipPropIsMask": [1]}},
    {"name": "Output", "properties": {
      "OfxImageEffectPropSupportedComponents": ["OfxImageComponentRGBA"],
      "OfxImageEffectPropSupportsTiles": [0]}}
  ],
  "parameters": [
    {"name": "Main", "type": "OfxParamTypePage", "properties": {
      "OfxParamPropPageChild": ["amount", "count", "enabled", "mode", "title", "file", "tint", "tintAlpha",
                                "center", "offset", "bump", "refresh", "curve"]}},
    {"name": "settings", "type": "OfxParamTypeGroup", "properties": {
      "OfxPropLabel": ["Settings"], "OfxPropShortLabel": ["Settings"], "OfxPropLongLabel": ["Settings"],
      "OfxParamPropGroupOpen": [0]}},
    {"name": "amount", "type": "OfxParamTypeDouble", "properties": {
      "OfxPropLabel": ["Amount"], "OfxPropShortLabel": ["Amount"], "OfxPropLongLabel": ["Invert amount"],
      "OfxParamPropHint": ["0 keeps the source, 1 inverts it"],
      "OfxParamPropDefault": [1.0], "OfxParamPropMin": [0.0], "OfxParamPropMax": [1.0],
      "OfxParamPropDisplayMin": [0.0], "OfxParamPropDisplayMax": [1.0],
      "OfxParamPropIncrement": [0.01], "OfxParamPropDigits": [3], "OfxParamPropParent": ["settings"]}},
    {"name": "count", "type": "OfxParamTypeInteger", "properties": {
      "OfxPropLabel": ["Count"], "OfxParamPropDefault": [3], "OfxParamPropMin": [1], "OfxParamPropMax": [8],
      "OfxParamPropDisplayMin": [1], "OfxParamPropDisplayMax": [8], "OfxParamPropParent": ["settings"]}},
    {"name": "enabled", "type": "OfxParamTypeBoolean", "properties": {
      "OfxPropLabel": ["Enabled"], "OfxParamPropHint": ["Off passes the source through"],
      "OfxParamPropDefault": [1]}},
    {"name": "mode", "type": "OfxParamTypeChoice", "properties": {
      "OfxPropLabel": ["Mode"],
      "OfxParamPropHint": ["How to treat the source\n\nClamp: Clamp\nMirror: Mirror"],
      "OfxParamPropChoiceOption": ["Clamp", "Mirror"], "OfxParamPropDefault": [1]}},
    {"name": "title", "type": "OfxParamTypeString", "properties": {
      "OfxPropLabel": ["Title"], "OfxParamPropDefault": ["sample"],
      "OfxParamPropStringMode": ["OfxParamStringIsSingleLine"]}},
    {"name": "file", "type": "OfxParamTypeString", "properties": {
      "OfxPropLabel": ["File"], "OfxParamPropStringMode": ["OfxParamStringIsFilePath"],
      "OfxParamPropStringFilePathExists": [0]}},
    {"name": "tint", "type": "OfxParamTypeRGB", "properties": {
      "OfxPropLabel": ["Tint"], "OfxParamPropDefault": [1.0, 0.9, 0.8]}},
    {"name": "tintAlpha", "type": "OfxParamTypeRGBA", "properties": {
      "OfxPropLabel": ["Tint with alpha"], "OfxParamPropDefault": [0.1, 0.2, 0.3, 0.4]}},
    {"name": "center", "type": "OfxParamTypeDouble2D", "properties": {
      "OfxPropLabel": ["Center"], "OfxParamPropDoubleType": ["OfxParamDoubleTypeXYAbsolute"],
      "OfxParamPropDefaultCoordinateSystem": ["OfxParamCoordinatesCanonical"],
      "OfxParamPropDefault": [50.0, 40.0],
      "OfxParamPropMin": [-1000.0, -1000.0], "OfxParamPropMax": [1000.0, 1000.0],
      "OfxParamPropDisplayMin": [0.0, 0.0], "OfxParamPropDisplayMax": [100.0, 100.0]}},
    {"name": "offset", "type": "OfxParamTypeDouble3D", "properties": {
      "OfxPropLabel": ["Offset"], "OfxParamPropDefault": [1.0, 2.0, 3.0],
      "OfxParamPropMin": [-10.0, -10.0, -10.0], "OfxParamPropMax": [10.0, 10.0, 10.0],
      "OfxParamPropDisplayMin": [-5.0, -5.0, -5.0], "OfxParamPropDisplayMax": [5.0, 5.0, 5.0]}},
    {"name": "bump", "type": "OfxParamTypePushButton", "properties": {
      "OfxPropLabel": ["Bump"], "OfxParamPropHint": ["Rewrites every parameter from its value"]}},
    {"name": "refresh", "type": "OfxParamTypePushButton", "properties": {
      "OfxPropLabel": ["Refresh"],
      "OfxParamPropHint": ["Rebuilds the mode options and reports the source's size"]}},
    {"name": "curve", "type": "OfxParamTypeParametric", "properties": {
      "OfxPropLabel": ["Curve"], "OfxParamPropParametricDimension": [1],
      "OfxParamPropParametricRange": [0.0, 1.0], "OfxParamPropParent": ["settings"]},
     "controlPoints": [[[0.0, 0.0], [0.5, 0.25], [1.0, 1.0]]]}
  ]
})";

// --list prints one line for each plug-in in the bundle: its identifier and its version.
TEST(DescribeTest, ListPrintsIdentifierAndVersion)
{
    const ToolRun run = runTool({"--list", VITREL_SAMPLE_BUNDLE});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The version shows as major.minor, the same value that --describe gives as the array [1, 2].
    EXPECT_EQ(run.out, "com.quorvel.vitrel_sample 1.2\n");
}

// --describe prints every property the plug-in set, in its describe action and for each context,
// as a JSON document; the test checks the parsed structure, then one piece of the raw text for its
// formatting.
TEST(DescribeTest, DescribeReproducesWhatTheSampleDefined)
{
    const ToolRun run = runTool({"--describe", VITREL_SAMPLE_BUNDLE});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Parsing the output first means the check covers its structure and values, not spacing or
    // line breaks.
    const Json doc = Json::parse(run.out);
    EXPECT_EQ(doc.at("bundle"), VITREL_SAMPLE_BUNDLE);
    // The sample bundle holds a single plug-in, so the index 0 below is always in range.
    ASSERT_EQ(doc.at("plugins").size(), 1u);
    const Json& plugin = doc.at("plugins")[0];
    EXPECT_EQ(plugin.at("identifier"), "com.quorvel.vitrel_sample");
    EXPECT_TRUE(sameJson(plugin.at("version"), Json::parse("[1, 2]"))) << plugin.at("version");
    // kEffectProperties holds every property the sample's describe action sets, with the overlay
    // entry points shown as "<pointer>" rather than as an address.
    EXPECT_TRUE(sameJson(plugin.at("properties"), Json::parse(kEffectProperties))) << plugin.at("properties");

    const Json& contexts = plugin.at("contexts");
    // Exactly two contexts, in the order the effect lists them under its supported contexts:
    // filter first, then general.
    ASSERT_EQ(contexts.size(), 2u);
    // One expected document serves both contexts, since the sample defines the same clips and
    // parameters in each.
    const Json expected = Json::parse(kContextContent);
    const char* names[] = {"OfxImageEffectContextFilter", "OfxImageEffectContextGeneral"};
    for (size_t i = 0; i < 2; ++i) {
        // The context name labels every failure inside this loop iteration.
        SCOPED_TRACE(names[i]);
        const Json& context = contexts[i];
        EXPECT_EQ(context.at("context"), names[i]);
        // Neither context adds properties of its own, so both are compared with an empty object.
        EXPECT_TRUE(sameJson(context.at("properties"), expected.at("properties"))) << context.at("properties");
        // The clips are compared as a whole: Source, the optional mask Matte, and Output, each
        // with the properties it set.
        EXPECT_TRUE(sameJson(context.at("clips"), expected.at("clips"))) << context.at("clips");
        // Parameter by parameter, so that a failure names the one that differs.
        const Json& params = context.at("parameters");
        // ASSERT rather than EXPECT: on a size mismatch the loop below would read past the end of
        // one of the two arrays.
        ASSERT_EQ(params.size(), expected.at("parameters").size());
        for (size_t p = 0; p < params.size(); ++p) {
            const Json& want = expected.at("parameters")[p];
            // The failure message prints the parameter's index together with the value found and
            // the value wanted.
            EXPECT_TRUE(sameJson(params[p], want)) << "parameter " << p << ": " << params[p] << "\nwanted " << want;
        }
    }
    // Property values are printed as arrays on one line, doubles with a decimal point.
    EXPECT_NE(run.out.find("\"OfxParamPropDefault\": [1.0, 0.9, 0.8]"), std::string::npos);
}

TEST(DescribeTest, PluginThatFailsToDescribeItselfFailsWithoutOutput)
{
    // Each run sets VITREL_SAMPLE_THROW to name one stage, "load", "describe" or
    // "describeInContext", and whichever it names, --describe must exit with 4, print nothing on
    // standard output and name the plug-in in its error.
    for (const char* point : {"load", "describe", "describeInContext"}) {
        SCOPED_TRACE(point);
        const ToolRun run =
            runTool({"--describe", VITREL_SAMPLE_BUNDLE}, {std::string("VITREL_SAMPLE_THROW=") + point + ":runtime"});
        // Exit code 4 is the same one the tool uses when a bundle cannot be loaded at all.
        EXPECT_EQ(run.exitCode, 4);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("vitrel-render: cannot load plug-in com.quorvel.vitrel_sample"), std::string::npos)
            << run.err;
    }
}

TEST(DescribeTest, BundleWithoutPluginsIsRefused)
{
    // With getPluginIDs made to throw, the bundle offers no plug-in and --list is refused with
    // exit code 4.
    const ToolRun run = runTool({"--list", VITREL_SAMPLE_BUNDLE}, {"VITREL_SAMPLE_THROW=getPluginIDs:runtime"});
    EXPECT_EQ(run.exitCode, 4);
    // The message says the bundle offers no image-effect plug-in, not that it failed to load.
    EXPECT_NE(run.err.find("offers no image-effect plug-in"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace test
}  // namespace tools
}  // namespace vitrel
