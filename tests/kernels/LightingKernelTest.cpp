// Lighting: glass tint, specular highlights and the clip to the HeightMap.

#include "KernelRunner.h"

namespace glass_test {
namespace {

const gpu::Kernel lighting = VITREL_KERNEL(lightingKernel);

struct Inputs {
    Image source;
    Image heightMap;
    Image surface;  // (gradient x, gradient y, height, softened mask)
    Image frosted;
};

// A 16 x 8 scene: HeightMap alpha 1 on the left half, and a surface that
// slopes up (positive x gradient) on columns 2..5 and down on 10..13.
Inputs scene()
{
    const int width = 16, height = 8;
    return {Image(width, height,
                  [](int x, int y) {
                      return float4{0.9f, 0.1f * y, 0.05f * x, 1.0f};
                  }),
            Image(width, height,
                  [width](int x, int) {
                      return float4{0, 0, 0, x < width / 2 ? 1.0f : 0.0f};
                  }),
            Image(width, height,
                  [](int x, int) {
                      const float g = x >= 2 && x < 6 ? 0.02f : (x >= 10 && x < 14 ? -0.02f : 0.0f);
                      return float4{g, 0.0f, 0.5f, x < 8 ? 1.0f : 0.25f};
                  }),
            Image(width, height, [](int x, int y) {
                return float4{0.5f, 0.25f + 0.01f * x, 0.125f * y, 0.75f};
            })};
}

Image lit(const Inputs& in, const AnimatedParameters& params)
{
    KernelRunner runner;
    const SourceConnections sources =
        KernelRunner::sources({runner.upload(in.source), runner.upload(in.heightMap), 0, 0, runner.upload(in.surface)});
    return runner.pass(lighting, in.source.width, in.source.height, 0, runner.upload(in.frosted), sources, params);
}

TEST(LightingKernelTest, DefaultsPassTheFrostResultThrough)
{
    const Inputs in = scene();
    const Image out = lit(in, documentDefaults());
    for (size_t i = 0; i < out.pixels.size(); ++i) EXPECT_TRUE(sameBits(out.pixels[i], in.frosted.pixels[i])) << i;
}

TEST(LightingKernelTest, GlassColourTintsInProportionToTheMask)
{
    const Inputs in = scene();
    AnimatedParameters params = documentDefaults();
    params.colorValues[GLASS_GLASS_COLOR][0] = 0.5f;
    params.colorValues[GLASS_GLASS_COLOR][1] = 1.0f;
    params.colorValues[GLASS_GLASS_COLOR][2] = 0.0f;
    const Image out = lit(in, params);
    const float4 glass = out.at(3, 2), partly = out.at(12, 2);
    EXPECT_EQ(glass.x, 0.25f);  // mask 1: the full tint
    EXPECT_EQ(glass.z, 0.0f);
    EXPECT_EQ(partly.x, 0.5f * (0.5f * 0.25f + 0.75f));  // mask 0.25: a quarter of it
    EXPECT_EQ(partly.y, in.frosted.at(12, 2).y);
    EXPECT_EQ(glass.w, 0.75f);
}

TEST(LightingKernelTest, HighlightsSitOnSlopesOnlyAndFollowTheLightDirection)
{
    const Inputs in = scene();
    AnimatedParameters params = documentDefaults();
    params.boolValues[GLASS_LIGHTING_ENABLE] = 1;
    params.floatValues[GLASS_LIGHT1_DIRECTION_X] = -1.0f;
    params.floatValues[GLASS_LIGHT1_DIRECTION_Y] = 0.0f;
    params.floatValues[GLASS_HEIGHT_SCALE] = 50.0f;
    const Image out = lit(in, params);
    // Flat surface: R = (0, 0, -1) faces no light.
    EXPECT_TRUE(sameBits(out.at(0, 3), in.frosted.at(0, 3)));
    EXPECT_TRUE(sameBits(out.at(8, 3), in.frosted.at(8, 3)));
    // R = V - 2 (N.V) N leans toward -x where the height falls along x, so a
    // light direction of -x lights the falling slope and not the rising one.
    const float rising = out.at(3, 3).x - in.frosted.at(3, 3).x;
    const float falling = out.at(11, 3).x - in.frosted.at(11, 3).x;
    EXPECT_EQ(rising, 0.0f);
    EXPECT_GT(falling, 0.1f);
    EXPECT_EQ(out.at(11, 3).x - in.frosted.at(11, 3).x, out.at(11, 3).z - in.frosted.at(11, 3).z);  // white light
    // A negative height scale flips the slopes, and the highlight changes sides.
    params.floatValues[GLASS_HEIGHT_SCALE] = -50.0f;
    const Image flipped = lit(in, params);
    EXPECT_GT(flipped.at(3, 3).x - in.frosted.at(3, 3).x, 0.1f);
    EXPECT_EQ(flipped.at(11, 3).x, in.frosted.at(11, 3).x);
    // A second light from the other side lights the rising slope in its own colour.
    params.floatValues[GLASS_HEIGHT_SCALE] = 50.0f;
    params.boolValues[GLASS_LIGHT2_ENABLE] = 1;
    params.floatValues[GLASS_LIGHT2_DIRECTION_X] = 1.0f;
    params.floatValues[GLASS_LIGHT2_DIRECTION_Y] = 0.0f;
    const Image two = lit(in, params);
    const float red = two.at(3, 3).x - in.frosted.at(3, 3).x, blue = two.at(3, 3).z - in.frosted.at(3, 3).z;
    EXPECT_GT(red, 0.0f);
    EXPECT_NEAR(blue / red, 0.8f, 1e-5f);  // light 2 is (1, 0.9, 0.8)
    EXPECT_EQ(two.at(11, 3).x, out.at(11, 3).x);
}

TEST(LightingKernelTest, ClipPutsTheSourceBackOutsideTheHeightMap)
{
    const Inputs in = scene();
    AnimatedParameters params = documentDefaults();
    params.boolValues[GLASS_CLIP_TO_ORIGINAL_MASK] = 1;
    params.boolValues[GLASS_LIGHTING_ENABLE] = 1;
    const Image out = lit(in, params);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const float4 p = out.at(x, y);
            if (x >= 8) {
                EXPECT_EQ(p.x, in.source.at(x, y).x);  // HeightMap alpha 0: exactly the Source's colour
                EXPECT_EQ(p.y, in.source.at(x, y).y);
                EXPECT_EQ(p.z, in.source.at(x, y).z);
            }
            EXPECT_EQ(p.w, in.frosted.at(x, y).w);  // the alpha stays the frost result's
        }
    }
}

}  // namespace
}  // namespace glass_test
