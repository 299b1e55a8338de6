// Protocol faults the host must notice, shown by a small hand-written
// plug-in linked into the test that commits one chosen fault.

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/Host.h"

namespace vitrel {
namespace host {
namespace {

// Each value switches on one misbehaviour in the plug-in below; None is the clean baseline that
// must leave no violation.
enum class Fault { None, AppendingDescribe, ReplyDefaultCreate, LeakImage, SetDuringRender, ThrowInRender };

// Plug-in state shared by the entry points. gFault is read during Describe, CreateInstance and
// Render, so it must be set before the host loads the plug-in.
Fault gFault = Fault::None;
OfxHost* gHost = nullptr;
// Filled in on Load and null before that, so every other action depends on Load having come first.
const OfxPropertySuiteV1* gProps = nullptr;
const OfxImageEffectSuiteV1* gEffects = nullptr;
const OfxParameterSuiteV1* gParams = nullptr;

void setHost(OfxHost* host)
{
    gHost = host;
}

OfxStatus describe(OfxImageEffectHandle effect)
{
    OfxPropertySetHandle props = nullptr;
    gEffects->getPropertySet(effect, &props);
    int at = 0;
    // The fault: appending on every Describe instead of writing from index 0.
    if (gFault == Fault::AppendingDescribe) {
        gProps->propGetDimension(props, kOfxImageEffectPropSupportedContexts, &at);
    }
    gProps->propSetString(props, kOfxImageEffectPropSupportedContexts, at, kOfxImageEffectContextFilter);
    gProps->propSetString(props, kOfxImageEffectPropSupportedPixelDepths, 0, kOfxBitDepthFloat);
    return kOfxStatOK;
}

OfxStatus describeInContext(OfxImageEffectHandle effect)
{
    // Defines the source and output clips a filter needs, both RGBA.
    for (const char* name : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
        OfxPropertySetHandle clip = nullptr;
        gEffects->clipDefine(effect, name, &clip);
        gProps->propSetString(clip, kOfxImageEffectPropSupportedComponents, 0, kOfxImageComponentRGBA);
    }
    OfxParamSetHandle params = nullptr;
    gEffects->getParamSet(effect, &params);
    // The gain parameter; after render, the test expects it to read 0.0 in every case.
    return gParams->paramDefine(params, kOfxParamTypeDouble, "gain", nullptr);
}

OfxStatus render(OfxImageEffectHandle effect)
{
    // Fetches an image and never releases it before Render returns.
    if (gFault == Fault::LeakImage) {
        OfxImageClipHandle clip = nullptr;
        OfxPropertySetHandle image = nullptr;
        gEffects->clipGetHandle(effect, kOfxImageEffectSimpleSourceClipName, &clip, nullptr);
        gEffects->clipGetImage(clip, 0.0, nullptr, &image);
    }
    if (gFault == Fault::SetDuringRender) {
        OfxParamSetHandle params = nullptr;
        OfxParamHandle gain = nullptr;
        gEffects->getParamSet(effect, &params);
        gParams->paramGetHandle(params, "gain", &gain, nullptr);
        // Passes on the host's answer, which the table expects to be kOfxStatFailed.
        return gParams->paramSetValue(gain, 2.0);
    }
    if (gFault == Fault::ThrowInRender) {
        // Nothing in the plug-in catches this, so the host must, and answer kOfxStatErrFatal.
        throw std::runtime_error("escaped");
    }
    return kOfxStatOK;
}

OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle, OfxPropertySetHandle)
{
    auto effect = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
    const std::string name = action;
    if (name == kOfxActionLoad) {
        gProps = static_cast<const OfxPropertySuiteV1*>(gHost->fetchSuite(gHost->host, kOfxPropertySuite, 1));
        gEffects = static_cast<const OfxImageEffectSuiteV1*>(gHost->fetchSuite(gHost->host, kOfxImageEffectSuite, 1));
        gParams = static_cast<const OfxParameterSuiteV1*>(gHost->fetchSuite(gHost->host, kOfxParameterSuite, 1));
        return kOfxStatOK;
    }
    if (name == kOfxActionDescribe) return describe(effect);
    if (name == kOfxImageEffectActionDescribeInContext) return describeInContext(effect);
    // The instance is still usable afterwards, since the table expects render to succeed in this
    // case.
    if (name == kOfxActionCreateInstance)
        return gFault == Fault::ReplyDefaultCreate ? kOfxStatReplyDefault : kOfxStatOK;
    if (name == kOfxImageEffectActionRender) return render(effect);
    // Every other action is left to the host's default.
    return kOfxStatReplyDefault;
}

OfxPlugin gPlugin = {
    kOfxImageEffectPluginApi, kOfxImageEffectPluginApiVersion, "com.vitrel.test.faulty", 1, 0, setHost, mainEntry};

// These two functions stand in for a plug-in binary's exports and are handed to openLinked.
int numberOfPlugins()
{
    return 1;
}

OfxPlugin* plugin(int nth)
{
    return nth == 0 ? &gPlugin : nullptr;
}

TEST(FaultyPlugin, EachFaultIsRecordedAndAnsweredLikeAStrictHost)
{
    const struct {
        Fault fault;
        const char* noticed;
        OfxStatus renderStatus;
    } cases[] = {
        {Fault::None, nullptr, kOfxStatOK},
        {Fault::AppendingDescribe, "lists an entry twice", kOfxStatOK},
        {Fault::ReplyDefaultCreate, "CreateInstance answered kOfxStatReplyDefault", kOfxStatOK},
        {Fault::LeakImage, "image(s) not released before OfxImageEffectActionRender", kOfxStatOK},
        {Fault::SetDuringRender, "paramSetValue: changed gain during OfxImageEffectActionRender", kOfxStatFailed},
        {Fault::ThrowInRender, "a C++ exception escaped the plug-in during OfxImageEffectActionRender",
         kOfxStatErrFatal},
    };
    // A fresh Host per case keeps one case's violations out of the next. gFault is set before
    // loading, so Describe already sees it.
    for (const auto& c : cases) {
        gFault = c.fault;
        Host host;
        Plugin& loaded =
            host.loadPlugin(host.openLinked("faulty", &numberOfPlugins, &plugin), "com.vitrel.test.faulty");
        EffectInstance& instance = loaded.createInstance(kOfxImageEffectContextFilter);
        // Both clips get 2×2 images so render has something to read and write.
        instance.clip(kOfxImageEffectSimpleSourceClipName)->setImage(std::make_shared<Image>(OfxRectI{0, 0, 2, 2}));
        instance.clip(kOfxImageEffectOutputClipName)->setImage(std::make_shared<Image>(OfxRectI{0, 0, 2, 2}));
        EXPECT_EQ(instance.render(RenderRequest()).status, c.renderStatus) << c.noticed;
        // Even in the set-during-render case, the refused set leaves gain unchanged.
        EXPECT_EQ(instance.value("gain"), ParamValue::of({0.0})) << c.noticed;

        const std::vector<std::string> violations = host.violations();
        if (c.noticed == nullptr) {
            EXPECT_TRUE(violations.empty()) << violations.front();
            continue;
        }
        // Each fault must produce exactly one violation, whose text names the fault.
        ASSERT_EQ(violations.size(), 1u) << c.noticed;
        EXPECT_NE(violations[0].find(c.noticed), std::string::npos) << violations[0];
    }
    // Resets the global so it does not carry into later tests in the same binary.
    gFault = Fault::None;
}

}  // namespace
}  // namespace host
}  // namespace vitrel
