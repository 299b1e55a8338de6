// The blocks a processor builds for every pass, on the plug-in of
// tests/render/fixtures/parameters.xml: parameter values land in the slots
// of their category in declaration order, and the frame state follows the
// render arguments.
#include "LinkedEffect.h"
#include "gpu/Backends.h"
#include "render/GenericProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace vitrel;

namespace {

using host::ParamValue;

// Builds the name-to-value map that GenericProcessor::setParameters takes, one read per parameter
// of the definition at the given time. Kinds with no readable value come back as the neutral
// double 0, as ParameterFetchTest shows.
std::map<std::string, ParameterValue> valuesAt(GenericEffect& effect, double time)
{
    std::map<std::string, ParameterValue> values;
    for (const auto& parameter : effect.getDefinition().getParameters()) {
        values[parameter.name] = effect.getParameterValue(parameter.name, time);
    }
    return values;
}

TEST(KernelBlocksTest, ParametersTakeTheSlotsOfTheirCategoryInDeclarationOrder)
{
    vitrel_test::LinkedEffect linked;
    host::EffectInstance& instance = linked.createInstance();
    instance.setValue("gain", ParamValue::of({1.25}));
    instance.setValue("passes", ParamValue::of({7.0}));
    instance.setValue("edge", ParamValue::of({1.0}));
    instance.setValue("enabled", ParamValue::of({0.0}));
    instance.setValue("tint", ParamValue::of({0.25, 0.5, 0.75}));
    instance.setValue("center", ParamValue::of({0.125, 0.875}));
    instance.setValue("light", ParamValue::of({1.0, 2.0, 3.0}));
    instance.setValue("overlay_colour", ParamValue::of({0.1, 0.2, 0.3, 0.4}));
    // The host keeps the values set above. The fetch below fills the effect's parameter table so
    // that the reads in valuesAt return them instead of falling back.
    GenericEffect& effect = vitrel_test::genericEffectOf(instance);
    effect.fetchParametersLazily();

    // The CPU runtime lets the processor be built and queried without a GPU.
    GenericProcessor processor(effect, effect.getDefinition(), gpu::cpuRuntime());
    processor.setParameters(valuesAt(effect, 0.0));
    // Packs the values passed to setParameters into per-category slot arrays. Each category's
    // count is how many parameters of that kind the definition declares.
    const AnimatedParameters animated = processor.createAnimatedParameters();

    // double gain, float spread; int passes, choice edge (its index); bool
    // enabled; one of each vector kind. Strings, file paths, buttons, curves
    // and vec4 take no slot.
    EXPECT_EQ(animated.floatCount, 2);
    EXPECT_EQ(animated.floatValues[0], 1.25f);
    // spread is not set in this test, so its slot holds the value a fresh instance starts with,
    // which this fixture makes 2.9.
    EXPECT_EQ(animated.floatValues[1], 2.9f);
    EXPECT_EQ(animated.intCount, 2);
    EXPECT_EQ(animated.intValues[0], 7);
    // The choice edge was set to 1.0, and its slot holds that option index as an int.
    EXPECT_EQ(animated.intValues[1], 1);
    EXPECT_EQ(animated.boolCount, 1);
    EXPECT_EQ(animated.boolValues[0], 0);
    EXPECT_EQ(animated.colorCount, 1);
    EXPECT_EQ(animated.colorValues[0][2], 0.75f);
    EXPECT_EQ(animated.vec2Count, 1);
    EXPECT_EQ(animated.vec2Values[0][1], 0.875f);
    EXPECT_EQ(animated.vec3Count, 1);
    EXPECT_EQ(animated.vec3Values[0][2], 3.0f);
    EXPECT_EQ(animated.colorRgbaCount, 1);
    EXPECT_EQ(animated.colorRgbaValues[0][3], 0.4f);
    linked.plugin.destroyInstance(instance);
}

TEST(KernelBlocksTest, FrameStateFollowsTheRenderArguments)
{
    vitrel_test::LinkedEffect linked;
    host::EffectInstance& instance = linked.createInstance();
    GenericEffect& effect = vitrel_test::genericEffectOf(instance);
    // The frame state reads no document parameter, so unlike the previous test no fetch comes
    // first.
    GenericProcessor processor(effect, effect.getDefinition(), gpu::cpuRuntime());
    // Surfaces below as currentPipeline 2 and totalPipelines 3.
    processor.setPipelineContext(2, 3);
    // Of the four arguments, the first and last surface below as currentPipelineExecution 1 and
    // totalProcessExecutions 2. The middle two are not checked here.
    processor.setExecutionContext(1, 4, 0, 2);

    // Before any render arguments are given, the block shows time 0, frame 0, scale 1 and a
    // non-interactive render. The expected aspect 2 matches width 40 over height 20.
    SystemParameters system = processor.createSystemParameters(40, 20);
    EXPECT_EQ(system.time, 0.0f);
    EXPECT_EQ(system.frame, 0);
    EXPECT_EQ(system.renderScaleX, 1.0f);
    EXPECT_EQ(system.interactive, 0);
    EXPECT_EQ(system.imageAspect, 2.0f);
    EXPECT_EQ(system.globalBlend, 1.0f);
    EXPECT_EQ(system.currentPipeline, 2);
    EXPECT_EQ(system.totalPipelines, 3);
    EXPECT_EQ(system.currentPipelineExecution, 1);
    EXPECT_EQ(system.totalProcessExecutions, 2);
    EXPECT_EQ(system.totalKernels, 1);
    EXPECT_EQ(system.totalPasses, 1);
    EXPECT_EQ(system.reserved20, 100.0f);
    EXPECT_EQ(system.reserved152, -1);

    // The render scale, time and interactive flag travel through setGPURenderArgs, and the window
    // through its own setter. Both are called before the block is rebuilt.
    OFX::RenderArguments args;
    args.time = 10.5;
    args.renderScale = {0.5, 0.25};
    args.interactiveRenderStatus = true;
    args.renderWindow = {1, 2, 30, 18};
    processor.setGPURenderArgs(args);
    processor.setRenderWindow(args.renderWindow);
    system = processor.createSystemParameters(40, 20);
    EXPECT_EQ(system.time, 10.5f);
    // Worked number: 10.5 x 24 = 252.
    EXPECT_EQ(system.frame, 252);  // time x 24 whatever the frame rate
    EXPECT_EQ(system.renderScaleY, 0.25f);
    EXPECT_EQ(system.interactive, 1);
    // Not set in the render arguments, so it keeps the zero the test expects.
    EXPECT_EQ(system.sequential, 0);
    EXPECT_EQ(system.renderWindowX2, 30);
    linked.plugin.destroyInstance(instance);
}

}  // namespace
