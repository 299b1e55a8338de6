// Parameters of every kind through the support layer: the values a host
// stores reach the plug-in with their components in order, and what the
// plug-in sets in its parameter-changed handler reaches the host.

#include <gtest/gtest.h>

#include "SampleSession.h"
#include "host/Param.h"

namespace vitrel {
namespace ofxtest {
namespace {

using host::ParamValue;

// Checks that parameter values travel in both directions between the mock host and the sample.
// RoundTrip pairs a parameter with a value set before pressing "bump" and the value expected after
// it. numbers() and text() wrap numeric components or a string as a ParamValue. The tests cover
// one bump call reading and writing every kind inside a single edit block, the time at which
// values are read, defaults in the general context, and choice hints built from option labels and
// rebuilt after "refresh". They also check that describing twice leaves each context and depth
// listed once.
struct RoundTrip {
    const char* param;
    ParamValue before;
    ParamValue after;  // what the sample's "bump" handler makes of `before`
};

// Takes the vector by value and moves it into the ParamValue.
ParamValue numbers(std::vector<double> values)
{
    return ParamValue::of(std::move(values));
}
ParamValue text(const char* value)
{
    return ParamValue::of(std::string(value));
}

TEST(ParamsTest, ChangedHandlerReadsAndWritesEveryKindInOneEditBlock)
{
    // Going by these pairs, bump maps a double x to 1 - x (0.25 to 0.75), adds one to an integer,
    // flips a boolean and the choice from 1 to 0, and appends "!" or ".bak" to strings. It rotates
    // multi-component values left by one, so (0.1, 0.2, 0.3) becomes (0.2, 0.3, 0.1).
    const RoundTrip cases[] = {
        {"amount", numbers({0.25}), numbers({0.75})},
        {"count", numbers({5}), numbers({6})},
        {"enabled", numbers({1}), numbers({0})},
        {"mode", numbers({1}), numbers({0})},
        {"title", text("glass"), text("glass!")},
        {"file", text("/tmp/a b.exr"), text("/tmp/a b.exr.bak")},
        {"tint", numbers({0.1, 0.2, 0.3}), numbers({0.2, 0.3, 0.1})},
        {"tintAlpha", numbers({0.1, 0.2, 0.3, 0.4}), numbers({0.2, 0.3, 0.4, 0.1})},
        {"center", numbers({5, 7}), numbers({7, 5})},
        {"offset", numbers({1, 2, 3}), numbers({2, 3, 1})},
    };
    SampleSession session;
    host::EffectInstance& instance = session.instance();
    // All values are set before the single press, so one handler call must see and change all of
    // them.
    for (const RoundTrip& c : cases) instance.setValue(c.param, c.before);

    // The press carries time 3.0, and the values are read back at that same time.
    ASSERT_EQ(instance.pressButton("bump", 3.0), kOfxStatOK);
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.param);
        EXPECT_EQ(instance.value(c.param, 3.0), c.after);
    }
    // The curve's last control point (1, 1) had its value halved.
    const auto& curve = instance.param("curve")->curves().at(0);
    // Guards curve.back() below against an empty or reshaped curve.
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_EQ(curve.back(), (host::Param::ControlPoint{1.0, 0.5}));

    // A single "Bump" label, with depth back at 0, means the handler opened exactly one edit block
    // and closed it.
    EXPECT_EQ(instance.params().editLabels, std::vector<std::string>{"Bump"});
    EXPECT_EQ(instance.params().editDepth, 0);
    // The host reported the plug-in's own edits back; the handler ignored them instead of looping.
    EXPECT_TRUE(session.host().violations().empty()) << session.host().violations().front();
}

TEST(ParamsTest, ValuesAreReadAtTheActionsTime)
{
    SampleSession session;
    host::EffectInstance& instance = session.instance();
    // Keys at frames 0 and 10 for amount, and at 2 and 4 for count. At frame 10, amount reads 0.8,
    // and count reads 7 from its last key.
    instance.setValueAtTime("amount", 0.0, numbers({0.0}));
    instance.setValueAtTime("amount", 10.0, numbers({0.8}));
    instance.setValueAtTime("count", 2.0, numbers({4}));
    instance.setValueAtTime("count", 4.0, numbers({7}));
    // The host's timeline stands at frame 10, where the plug-in's new values become keys.
    instance.currentTime = 10.0;
    ASSERT_EQ(instance.pressButton("bump", 10.0), kOfxStatOK);
    // The key at frame 0 is left alone, since only the value at the action's time is rewritten.
    EXPECT_EQ(instance.value("amount", 0.0), numbers({0.0}));
    // At frame 10, 1 - 0.8 gives 0.2. EXPECT_NEAR allows for rounding in the subtraction.
    EXPECT_NEAR(instance.value("amount", 10.0).numbers.at(0), 0.2, 1e-12);
    // Count read at frame 10 is 7, past its last key, and bump makes it 8.
    EXPECT_EQ(instance.value("count", 10.0), numbers({8}));
}

TEST(ParamsTest, DefaultsReachTheInstance)
{
    // Only `before` is used here, as the expected default. `after` stays empty.
    const RoundTrip defaults[] = {
        {"amount", numbers({1.0}), {}},         {"count", numbers({3}), {}},
        {"enabled", numbers({1}), {}},          {"mode", numbers({1}), {}},
        {"title", text("sample"), {}},          {"file", text(""), {}},
        {"tint", numbers({1.0, 0.9, 0.8}), {}}, {"tintAlpha", numbers({0.1, 0.2, 0.3, 0.4}), {}},
        {"center", numbers({50.0, 40.0}), {}},  {"offset", numbers({1.0, 2.0, 3.0}), {}},
    };
    SampleSession session;
    host::EffectInstance& instance = session.instance("OfxImageEffectContextGeneral");
    for (const RoundTrip& d : defaults) EXPECT_EQ(instance.value(d.param), d.before) << d.param;
}

TEST(ParamsTest, ChoiceOptionLabelsBecomeHintLines)
{
    SampleSession session;
    const host::Param* mode = session.plugin().contextDescriptor("OfxImageEffectContextFilter")->param("mode");
    ASSERT_NE(mode, nullptr);
    // The hint is the base text, a blank line, then one "option: label" line per option.
    EXPECT_EQ(mode->props().getString("OfxParamPropHint"), "How to treat the source\n\nClamp: Clamp\nMirror: Mirror");
    EXPECT_EQ(mode->props().getStrings("OfxParamPropChoiceOption"), (std::vector<std::string>{"Clamp", "Mirror"}));
}

TEST(ParamsTest, RebuildingChoiceOptionsReplacesTheirHintLines)
{
    SampleSession session;
    host::EffectInstance& instance = session.instance();
    // Bounds from x = -2 to 4 give a 6-pixel-wide source, which the refresh reports in the title
    // as "source 6x4".
    instance.clip("Source")->setImage(patternImage({-2, 0, 4, 4}));
    // Pressing twice checks that a second rebuild replaces the options and hint lines rather than
    // appending to them.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        ASSERT_EQ(instance.pressButton("refresh"), kOfxStatOK);
        const host::PropertySet& mode = instance.param("mode")->props();
        EXPECT_EQ(mode.getStrings("OfxParamPropChoiceOption"), (std::vector<std::string>{"Clamp", "Mirror", "Wrap"}));
        EXPECT_EQ(mode.getString("OfxParamPropHint"),
                  "How to treat the source\n\nClamp: Clamp\nMirror: Mirror\nWrap: Wrap around");
    }
    // Index 2 is "Wrap", the third of the rebuilt options.
    EXPECT_EQ(instance.value("mode"), numbers({2}));
    // The source's region of definition and the curve's value at 0.5, through the image effect and parametric suites.
    EXPECT_EQ(instance.value("title"), text("source 6x4"));
    EXPECT_EQ(instance.value("amount"), numbers({0.25}));
    const std::vector<host::HostMessage> messages = session.host().messages();
    // Two messages are expected, but only the first is checked.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, "OfxMessageMessage");
    EXPECT_EQ(messages[0].id, "sample.refresh");
    EXPECT_EQ(messages[0].text, "Options refreshed");
}

TEST(ParamsTest, DescribingTwiceListsContextsAndDepthsOnce)
{
    SampleSession session;
    host::Plugin& plugin = session.plugin();
    // Runs the describe action again on the same descriptor.
    ASSERT_EQ(plugin.describeAgain(), kOfxStatOK);
    EXPECT_EQ(plugin.descriptor().props().getStrings("OfxImageEffectPropSupportedContexts"),
              (std::vector<std::string>{"OfxImageEffectContextFilter", "OfxImageEffectContextGeneral"}));
    EXPECT_EQ(plugin.descriptor().props().getStrings("OfxImageEffectPropSupportedPixelDepths"),
              std::vector<std::string>{"OfxBitDepthFloat"});
    EXPECT_TRUE(session.host().violations().empty()) << session.host().violations().front();
}

}  // namespace
}  // namespace ofxtest
}  // namespace vitrel
