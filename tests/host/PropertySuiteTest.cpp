// The property suite answers like a strict host: unknown names, wrong types,
// bad indices and bad handles each get their own status, and the plug-in's
// faults are recorded.

#include <gtest/gtest.h>

#include <functional>

#include "SampleHost.h"
#include "host/PropertyCatalog.h"

namespace vitrel {
namespace host {
namespace {

using testing::SampleHost;

// `call` receives the suite and the handle of the fresh set built for each case.
struct PropertyCase {
    const char* what;
    std::function<OfxStatus(const OfxPropertySuiteV1&, OfxPropertySetHandle)> call;
    OfxStatus expected;
    bool isFault;  // recorded as a violation, not just as an error answer
};

TEST(PropertySuite, AnswersEveryMisuseWithItsOwnStatus)
{
    Host host;
    const auto& suite = *static_cast<const OfxPropertySuiteV1*>(host.fetchSuite(kOfxPropertySuite, 1));
    int i = 0;
    double d = 0.0;
    char* s = nullptr;
    // `many` serves both as an eight-int destination and, below, as an address that is not a
    // property set.
    int many[8] = {};
    const char* labels[] = {"a", "b", "c"};
    // Every case must add exactly one suite error. Unknown names count only as errors, while every
    // other misuse also counts as a violation.
    const PropertyCase cases[] = {
        {"unknown name", [&](auto& p, auto h) { return p.propGetInt(h, "OfxNoSuchProperty", 0, &i); },
         kOfxStatErrUnknown, false},
        {"int read as double", [&](auto& p, auto h) { return p.propGetDouble(h, kOfxParamPropDigits, 0, &d); },
         kOfxStatErrUnknown, true},
        {"double written as int", [&](auto& p, auto h) { return p.propSetInt(h, kOfxParamPropDefault, 0, 1); },
         kOfxStatErrValue, true},
        {"string written as pointer", [&](auto& p, auto h) { return p.propSetPointer(h, kOfxPropLabel, 0, nullptr); },
         kOfxStatErrValue, true},
        {"index past a fixed dimension", [&](auto& p, auto h) { return p.propGetString(h, kOfxPropIcon, 2, &s); },
         kOfxStatErrBadIndex, true},
        {"negative index", [&](auto& p, auto h) { return p.propGetInt(h, kOfxParamPropDigits, -1, &i); },
         kOfxStatErrBadIndex, true},
        {"set past a fixed dimension",
         [&](auto& p, auto h) { return p.propSetDouble(h, kOfxParamPropDefault, 1, 2.0); }, kOfxStatErrBadIndex, true},
        {"N read of more than there are",
         [&](auto& p, auto h) { return p.propGetIntN(h, kOfxParamPropDigits, 2, many); }, kOfxStatErrBadIndex, true},
        {"N write of more than the dimension",
         [&](auto& p, auto h) { return p.propSetStringN(h, kOfxPropIcon, 3, labels); }, kOfxStatErrBadIndex, true},
        {"null string", [&](auto& p, auto h) { return p.propSetString(h, kOfxPropLabel, 0, nullptr); },
         kOfxStatErrValue, true},
        {"null handle", [&](auto& p, auto) { return p.propGetInt(nullptr, kOfxParamPropDigits, 0, &i); },
         kOfxStatErrBadHandle, true},
        {"foreign handle",
         [&](auto& p, auto) {
             // A stack array's address is passed as a handle; the suite must recognise it is none
             // of its sets.
             return p.propGetInt(reinterpret_cast<OfxPropertySetHandle>(many), kOfxParamPropDigits, 0, &i);
         },
         kOfxStatErrBadHandle, true},
        {"reset of an unknown name", [&](auto& p, auto h) { return p.propReset(h, "OfxNoSuchProperty"); },
         kOfxStatErrUnknown, false},
        {"dimension of an unknown name",
         [&](auto& p, auto h) { return p.propGetDimension(h, "OfxNoSuchProperty", &i); }, kOfxStatErrUnknown, false},
    };
    // A new double-parameter descriptor for each case means earlier cases cannot leave values
    // behind.
    for (const PropertyCase& c : cases) {
        PropertySet set("double parameter");
        PropertyCatalog::paramDescriptor(set, kOfxParamTypeDouble, "gain");
        // The host accumulates errors across cases, so each case is judged by the growth of the
        // lists.
        const size_t violationsBefore = host.violations().size();
        const size_t errorsBefore = host.suiteErrors().size();
        OfxStatus status = kOfxStatOK;
        // Describe has no effect instance, hence the null effect.
        testing::inAction(host, nullptr, kOfxActionDescribe, [&]() { status = c.call(suite, set.handle()); });
        EXPECT_EQ(status, c.expected) << c.what;
        EXPECT_EQ(host.suiteErrors().size(), errorsBefore + 1) << c.what;
        EXPECT_EQ(host.violations().size(), violationsBefore + (c.isFault ? 1 : 0)) << c.what;
    }
}

TEST(PropertySuite, DimensionsListsLabelsAndResets)
{
    Host host;
    const auto& p = *static_cast<const OfxPropertySuiteV1*>(host.fetchSuite(kOfxPropertySuite, 1));
    PropertySet set("choice parameter");
    PropertyCatalog::paramDescriptor(set, kOfxParamTypeChoice, "mode");
    const OfxPropertySetHandle h = set.handle();
    int count = -1;

    // Fixed properties report their dimension, variable ones their current count.
    ASSERT_EQ(p.propGetDimension(h, kOfxPropIcon, &count), kOfxStatOK);
    // The icon is fixed at two entries, which is why index 2 failed in the earlier test.
    EXPECT_EQ(count, 2);
    ASSERT_EQ(p.propGetDimension(h, kOfxParamPropChoiceOption, &count), kOfxStatOK);
    // The choice option list starts empty, so its dimension is 0.
    EXPECT_EQ(count, 0);

    // A variable list grows by setting the index just past its end, and only so.
    EXPECT_EQ(p.propSetString(h, kOfxParamPropChoiceOption, 0, "Clamp"), kOfxStatOK);
    EXPECT_EQ(p.propSetString(h, kOfxParamPropChoiceOption, 1, "Mirror"), kOfxStatOK);
    // With two entries, only index 2 would extend the list; index 3 leaves a gap and is refused.
    EXPECT_EQ(p.propSetString(h, kOfxParamPropChoiceOption, 3, "Gap"), kOfxStatErrBadIndex);
    EXPECT_EQ(set.getStrings(kOfxParamPropChoiceOption), (std::vector<std::string>{"Clamp", "Mirror"}));
    // An N write replaces a variable list with exactly what it gives.
    const char* one[] = {"Only"};
    EXPECT_EQ(p.propSetStringN(h, kOfxParamPropChoiceOption, 1, one), kOfxStatOK);
    EXPECT_EQ(set.getStrings(kOfxParamPropChoiceOption), std::vector<std::string>{"Only"});

    // The label carries the short and long labels along until they are set themselves.
    EXPECT_EQ(p.propSetString(h, kOfxPropLabel, 0, "Mode"), kOfxStatOK);
    // The short label was never set, so it follows the label.
    EXPECT_EQ(set.getString(kOfxPropShortLabel), "Mode");
    EXPECT_EQ(p.propSetString(h, kOfxPropLongLabel, 0, "Render mode"), kOfxStatOK);
    EXPECT_EQ(p.propSetString(h, kOfxPropLabel, 0, "Mode 2"), kOfxStatOK);
    // The long label was set on its own, so it stops following the label.
    EXPECT_EQ(set.getString(kOfxPropLongLabel), "Render mode");
    // The short label is absent because it only followed the label and was never set by the
    // plug-in.
    EXPECT_EQ(set.namesSetByPlugin(),
              (std::vector<std::string>{kOfxParamPropChoiceOption, kOfxPropLabel, kOfxPropLongLabel}));

    // The reset returns the option list to its empty default.
    EXPECT_EQ(p.propReset(h, kOfxParamPropChoiceOption), kOfxStatOK);
    EXPECT_TRUE(set.getStrings(kOfxParamPropChoiceOption).empty());

    // Strings read back stay owned by the host.
    char* label = nullptr;
    // The test reads the pointer and never frees it.
    ASSERT_EQ(p.propGetString(h, kOfxPropLabel, 0, &label), kOfxStatOK);
    EXPECT_STREQ(label, "Mode 2");
}

// This host treats four newer property names as unknown. The sample's attempt to set one of them
// must fail as kOfxStatErrUnknown without stopping the load, and the host's own description must
// omit them.
TEST(PropertySuite, AHostThatPredatesNewerPropertiesStillLoadsTheSample)
{
    HostConfig config;
    config.unknownProperties = {kOfxImageEffectPropNoSpatialAwareness, kOfxImageEffectPropCudaRenderSupported,
                                kOfxImageEffectPluginPropOverlayInteractV2, kOfxParamPropChoiceOrder};
    SampleHost sample(config);
    EXPECT_FALSE(sample.plugin.descriptor().props().has(kOfxImageEffectPropNoSpatialAwareness));
    EXPECT_FALSE(sample.host.description().has(kOfxImageEffectPropCudaRenderSupported));
    bool refusedNoSpatialAwareness = false;
    // An error counts only if its text names both the property and the kOfxStatErrUnknown status.
    for (const std::string& error : sample.host.suiteErrors()) {
        refusedNoSpatialAwareness =
            refusedNoSpatialAwareness || (error.find(kOfxImageEffectPropNoSpatialAwareness) != std::string::npos &&
                                          error.find("kOfxStatErrUnknown") != std::string::npos);
    }
    EXPECT_TRUE(refusedNoSpatialAwareness);
    // Render arguments lack the GPU flags such a host never sends.
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
    EXPECT_EQ(instance.props().kind(), "effect instance") << "errors name the set the plug-in used";
    instance.clip(kOfxImageEffectSimpleSourceClipName)->setImage(testing::filledImage({0, 0, 2, 2}));
    instance.clip(kOfxImageEffectOutputClipName)->setImage(std::make_shared<Image>(OfxRectI{0, 0, 2, 2}));
    EXPECT_EQ(instance.render(RenderRequest()).status, kOfxStatOK);
    // No violations are expected, because unknown names are recorded as errors, not faults.
    EXPECT_TRUE(sample.host.violations().empty()) << sample.host.violations().front();
}

}  // namespace
}  // namespace host
}  // namespace vitrel
