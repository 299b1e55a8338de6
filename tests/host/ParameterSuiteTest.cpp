// Parameter values as the host keeps them: per time for tests, read back by
// the plug-in through C varargs, changed by the plug-in only where allowed,
// and every plug-in edit reported back to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SampleHost.h"

namespace vitrel {
namespace host {
namespace {

using testing::SampleHost;

// Amount is keyed at 0 at time 0 and at 1 at time 10, with source red 0.2. The expected reds 0.2,
// 0.5 and 0.8 fit a mix of 0.2 toward its inverse 0.8 weighted by amount. Time 5 interpolates
// amount to 0.5. Time 20 lies past the last key and holds amount at 1.
TEST(ParameterSuite, RenderReadsTheValueAtItsOwnTime)
{
    SampleHost sample;
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
    auto source = std::make_shared<Image>(OfxRectI{0, 0, 1, 1});
    source->fill({0.2f, 0.4f, 0.6f, 1.0f});
    auto output = std::make_shared<Image>(OfxRectI{0, 0, 1, 1});
    instance.clip(kOfxImageEffectSimpleSourceClipName)->setImage(source);
    instance.clip(kOfxImageEffectOutputClipName)->setImage(output);
    instance.setValueAtTime("amount", 0.0, ParamValue::of({0.0}));
    instance.setValueAtTime("amount", 10.0, ParamValue::of({1.0}));

    const struct {
        double time;
        float red;
    } frames[] = {{0.0, 0.2f}, {5.0, 0.5f}, {10.0, 0.8f}, {20.0, 0.8f}};
    for (const auto& frame : frames) {
        RenderRequest request;
        // The request time is the only thing that changes between frames, so each render must look
        // up amount at that time.
        request.time = frame.time;
        ASSERT_EQ(instance.render(request).status, kOfxStatOK) << frame.time;
        EXPECT_NEAR(output->pixel(0, 0)[0], frame.red, 1e-6) << "time " << frame.time;
    }
    EXPECT_TRUE(sample.host.violations().empty()) << sample.host.violations().front();
}

TEST(ParameterSuite, EveryKindRoundTripsThroughThePlugInsEdits)
{
    SampleHost sample;
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
    // Clearing here means only the actions caused by the button press are counted below.
    sample.host.clearActions();
    // The sample answers "bump" by rewriting every parameter from its value.
    ASSERT_EQ(instance.pressButton("bump"), kOfxStatOK);

    EXPECT_EQ(instance.value("amount"), ParamValue::of({0.0}));
    EXPECT_EQ(instance.value("count"), ParamValue::of({4.0}));
    EXPECT_EQ(instance.value("enabled"), ParamValue::of({0.0}));
    EXPECT_EQ(instance.value("mode"), ParamValue::of({0.0}));
    EXPECT_EQ(instance.value("title"), ParamValue::of(std::string("sample!")));
    EXPECT_EQ(instance.value("file"), ParamValue::of(std::string(".bak")));
    EXPECT_EQ(instance.value("tint"), ParamValue::of({0.9, 0.8, 1.0}));
    EXPECT_EQ(instance.value("tintAlpha"), ParamValue::of({0.2, 0.3, 0.4, 0.1}));
    EXPECT_EQ(instance.value("center"), ParamValue::of({40.0, 50.0}));
    EXPECT_EQ(instance.value("offset"), ParamValue::of({2.0, 3.0, 1.0}));
    const auto& curve = instance.param("curve")->curves().at(0);
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_DOUBLE_EQ(curve[2].second, 0.5);

    // One bracket for the press, then one per parameter the plug-in edited, each after the previous closed.
    const std::vector<std::string> names = sample.host.actionNames();
    // Twelve is one InstanceChanged for the press plus one for each of the eleven parameters read
    // above, from amount through curve.
    EXPECT_EQ(std::count(names.begin(), names.end(), kOfxActionInstanceChanged), 12);
    // The names are walked in strides of three, checking each triple opens with Begin and closes
    // with End. The `i + 2 < size` guard keeps the last triple inside the list.
    for (size_t i = 0; i + 2 < names.size(); i += 3) {
        EXPECT_EQ(names[i], kOfxActionBeginInstanceChanged);
        EXPECT_EQ(names[i + 2], kOfxActionEndInstanceChanged);
    }
    // The plug-in opened exactly one labelled edit block. A depth of 0 shows each paramEditBegin
    // was matched by an end.
    EXPECT_EQ(instance.params().editLabels, std::vector<std::string>{"Bump"});
    EXPECT_EQ(instance.params().editDepth, 0);
    EXPECT_TRUE(sample.host.violations().empty()) << sample.host.violations().front();
}

// Center is keyed (0,10) at time 0 and (8,30) at time 4. Count is keyed 1 at time 0 and 5 at time
// 4. The checks below are worked from these four keys.
TEST(ParameterSuite, ValuesAndKeysThroughTheSuite)
{
    SampleHost sample;
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextGeneral);
    const auto& p = *sample.suite<OfxParameterSuiteV1>(kOfxParameterSuite);
    OfxParamHandle center = instance.param("center")->handle();
    OfxParamHandle count = instance.param("count")->handle();
    OfxParamHandle title = instance.param("title")->handle();
    instance.setValueAtTime("center", 0.0, ParamValue::of({0.0, 10.0}));
    instance.setValueAtTime("center", 4.0, ParamValue::of({8.0, 30.0}));
    instance.setValueAtTime("count", 0.0, ParamValue::of({1.0}));
    instance.setValueAtTime("count", 4.0, ParamValue::of({5.0}));

    // Running inside InstanceChanged of the instance lets the suite accept these calls and record
    // any misuse.
    testing::inAction(sample.host, &instance, kOfxActionInstanceChanged, [&]() {
        double x = 0.0, y = 0.0;
        // Linear interpolation at time 1 is a quarter of the way: x = 0 + 8/4 = 2, y = 10 + 20/4 =
        // 15.
        ASSERT_EQ(p.paramGetValueAtTime(center, 1.0, &x, &y), kOfxStatOK);
        EXPECT_DOUBLE_EQ(x, 2.0);
        EXPECT_DOUBLE_EQ(y, 15.0);
        int n = 0;
        // At time 3 the integer still holds the first key's 1 instead of interpolating toward 5.
        ASSERT_EQ(p.paramGetValueAtTime(count, 3.0, &n), kOfxStatOK);
        EXPECT_EQ(n, 1) << "integers step from key to key";
        // The slope between the keys is 8/4 = 2 for x and 20/4 = 5 for y.
        ASSERT_EQ(p.paramGetDerivative(center, 2.0, &x, &y), kOfxStatOK);
        EXPECT_DOUBLE_EQ(x, 2.0);
        EXPECT_DOUBLE_EQ(y, 5.0);
        // Over 0..4 the mean x is 4 and the mean y is 20, so the integrals are 4·4 = 16 and 20·4 =
        // 80.
        ASSERT_EQ(p.paramGetIntegral(center, 0.0, 4.0, &x, &y), kOfxStatOK);
        EXPECT_DOUBLE_EQ(x, 16.0);
        EXPECT_DOUBLE_EQ(y, 80.0);

        unsigned int keys = 0;
        ASSERT_EQ(p.paramGetNumKeys(center, &keys), kOfxStatOK);
        EXPECT_EQ(keys, 2u);
        OfxTime time = -1.0;
        // Key indices are zero-based, so index 1 is the key at time 4 and index 2 is past the end.
        EXPECT_EQ(p.paramGetKeyTime(center, 1, &time), kOfxStatOK);
        EXPECT_DOUBLE_EQ(time, 4.0);
        EXPECT_EQ(p.paramGetKeyTime(center, 2, &time), kOfxStatErrBadIndex);
        int index = 7;
        // Direction 1 asks for the next key after time 1.0, which is index 1 at time 4. Direction
        // 0 asks for a key exactly at 1.0; there is none, so the call fails and writes -1.
        EXPECT_EQ(p.paramGetKeyIndex(center, 1.0, 1, &index), kOfxStatOK);
        EXPECT_EQ(index, 1);
        EXPECT_EQ(p.paramGetKeyIndex(center, 1.0, 0, &index), kOfxStatFailed);
        EXPECT_EQ(index, -1);
        // Deleting needs a key exactly at the given time: 2.0 has none, 4.0 does.
        EXPECT_EQ(p.paramDeleteKey(center, 2.0), kOfxStatErrBadIndex);
        EXPECT_EQ(p.paramDeleteKey(center, 4.0), kOfxStatOK);

        // Setting an animated parameter keys it at the current time; a string value is host-owned.
        instance.currentTime = 8.0;
        // With currentTime at 8, setting the animated count adds a key at 8 and leaves the key at
        // 0 untouched.
        EXPECT_EQ(p.paramSetValue(count, 9), kOfxStatOK);
        EXPECT_EQ(instance.value("count", 8.0), ParamValue::of({9.0}));
        EXPECT_EQ(instance.value("count", 0.0), ParamValue::of({1.0}));
        EXPECT_EQ(p.paramSetValue(title, "caption"), kOfxStatOK);
        char* text = nullptr;
        ASSERT_EQ(p.paramGetValue(title, &text), kOfxStatOK);
        EXPECT_STREQ(text, "caption");
        // The cast sends a char pointer, not std::nullptr_t, through the C varargs.
        EXPECT_EQ(p.paramSetValue(title, static_cast<const char*>(nullptr)), kOfxStatErrValue);
    });
    EXPECT_EQ(sample.host.violations().size(), 3u);  // the missing key twice and the null string
}

// `action` names the action the call runs inside, since several refusals depend on it.
struct MisuseCase {
    const char* what;
    const char* action;
    std::function<OfxStatus(const OfxParameterSuiteV1&, SampleHost&, EffectInstance&)> call;
    OfxStatus expected;
};

// Each case gets a fresh SampleHost, so exactly one violation is expected per case. Amount must
// read the same afterwards, showing a refused call left no partial edit behind.
TEST(ParameterSuite, MisuseIsRefusedAndRecorded)
{
    const MisuseCase cases[] = {
        {"set during render", kOfxImageEffectActionRender,
         [](auto& p, auto&, auto& i) { return p.paramSetValue(i.param("amount")->handle(), 0.5); }, kOfxStatFailed},
        {"key during region of definition", kOfxImageEffectActionGetRegionOfDefinition,
         [](auto& p, auto&, auto& i) { return p.paramSetValueAtTime(i.param("amount")->handle(), 1.0, 0.5); },
         kOfxStatFailed},
        {"value of a push button", kOfxActionInstanceChanged,
         [](auto& p, auto&, auto& i) {
             int v = 0;
             return p.paramGetValue(i.param("bump")->handle(), &v);
         },
         kOfxStatErrUnsupported},
        {"value of a descriptor", kOfxActionInstanceChanged,
         [](auto& p, auto& s, auto&) {
             double v = 0.0;
             // This handle belongs to the filter context's descriptor, not to the instance, so
             // value reads are refused.
             Param* descriptor = s.plugin.contextDescriptor(kOfxImageEffectContextFilter)->param("amount");
             return p.paramGetValue(descriptor->handle(), &v);
         },
         kOfxStatErrBadHandle},
        {"define on an instance", kOfxActionInstanceChanged,
         [](auto& p, auto&, auto& i) { return p.paramDefine(i.params().handle(), kOfxParamTypeDouble, "x", nullptr); },
         kOfxStatErrBadHandle},
        {"define twice", kOfxImageEffectActionDescribeInContext,
         [](auto& p, auto& s, auto&) {
             Effect* descriptor = s.plugin.contextDescriptor(kOfxImageEffectContextFilter);
             // The sample already defined "amount" in the filter context, so a second define is a
             // duplicate.
             return p.paramDefine(descriptor->params().handle(), kOfxParamTypeDouble, "amount", nullptr);
         },
         kOfxStatErrExists},
        {"define of an unknown type", kOfxImageEffectActionDescribeInContext,
         [](auto& p, auto& s, auto&) {
             Effect* descriptor = s.plugin.contextDescriptor(kOfxImageEffectContextFilter);
             return p.paramDefine(descriptor->params().handle(), "OfxParamTypeSpline", "spline", nullptr);
         },
         kOfxStatErrUnknown},
        {"copy between kinds", kOfxActionInstanceChanged,
         [](auto& p, auto&, auto& i) {
             // Center is two-dimensional and amount is a single double, so the copy is refused.
             return p.paramCopy(i.param("center")->handle(), i.param("amount")->handle(), 0.0, nullptr);
         },
         kOfxStatErrValue},
        {"edit end without begin", kOfxActionInstanceChanged,
         [](auto& p, auto&, auto& i) { return p.paramEditEnd(i.params().handle()); }, kOfxStatFailed},
    };
    for (const MisuseCase& c : cases) {
        SampleHost sample;
        EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
        const auto& suite = *sample.suite<OfxParameterSuiteV1>(kOfxParameterSuite);
        // The value is captured before the call so any change it might make would show.
        const ParamValue amount = instance.value("amount");
        OfxStatus status = kOfxStatOK;
        testing::inAction(sample.host, &instance, c.action, [&]() { status = c.call(suite, sample, instance); });
        EXPECT_EQ(status, c.expected) << c.what;
        EXPECT_EQ(sample.host.violations().size(), 1u) << c.what;
        EXPECT_EQ(instance.value("amount"), amount) << c.what;
    }
}

TEST(ParameterSuite, ParametricCurvesStartFromTheDescribedPoints)
{
    SampleHost sample;
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
    const auto& p = *sample.suite<OfxParametricParameterSuiteV1>(kOfxParametricParameterSuite);
    OfxParamHandle curve = instance.param("curve")->handle();
    testing::inAction(sample.host, &instance, kOfxActionInstanceChanged, [&]() {
        int count = 0;
        // Dimension 0 at time 0 starts with three points taken from the descriptor.
        ASSERT_EQ(p.parametricParamGetNControlPoints(curve, 0, 0.0, &count), kOfxStatOK);
        EXPECT_EQ(count, 3);
        double value = 0.0;
        ASSERT_EQ(p.parametricParamGetValue(curve, 0, 0.0, 0.75, &value), kOfxStatOK);
        EXPECT_DOUBLE_EQ(value, 0.625);
        // A point at an existing position replaces it.
        EXPECT_EQ(p.parametricParamAddControlPoint(curve, 0, 0.0, 0.5, 0.75, false), kOfxStatOK);
        ASSERT_EQ(p.parametricParamGetNControlPoints(curve, 0, 0.0, &count), kOfxStatOK);
        EXPECT_EQ(count, 3);
        double key = 0.0;
        ASSERT_EQ(p.parametricParamGetNthControlPoint(curve, 0, 0.0, 1, &key, &value), kOfxStatOK);
        EXPECT_DOUBLE_EQ(value, 0.75);
        // The curve has a single dimension, so dimension 1 is a bad index.
        EXPECT_EQ(p.parametricParamGetNControlPoints(curve, 1, 0.0, &count), kOfxStatErrBadIndex);
        // Valid point indices run 0..2, so 3 is past the end.
        EXPECT_EQ(p.parametricParamDeleteControlPoint(curve, 0, 3), kOfxStatErrBadIndex);
        // Amount is not parametric, so the parametric suite rejects its handle.
        EXPECT_EQ(p.parametricParamGetValue(instance.param("amount")->handle(), 0, 0.0, 0.5, &value),
                  kOfxStatErrBadHandle);
    });
    // The descriptor keeps its own points.
    EXPECT_DOUBLE_EQ(
        sample.plugin.contextDescriptor(kOfxImageEffectContextFilter)->param("curve")->curves()[0][1].second, 0.25);
}

}  // namespace
}  // namespace host
}  // namespace vitrel
