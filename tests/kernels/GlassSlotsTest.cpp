// The kernels read parameters by slot; the slots follow the glass document's
// declaration order. This pins the kernels' slot numbers, and the defaults
// the kernel tests run with, to the document as it ships.

#include <map>
#include <string>

#include "KernelRunner.h"
#include "definition/XMLEffectDefinition.h"

extern const char EMBEDDED_XML[];

namespace glass_test {
namespace {

enum class Category { Float, Int, Bool, Color };

struct KernelSlot {
    Category category;
    int slot;
};

const std::map<std::string, KernelSlot>& kernelSlots()
{
    static const std::map<std::string, KernelSlot> slots = {
        {"alpha_softness", {Category::Float, GLASS_ALPHA_SOFTNESS}},
        {"refractive_index", {Category::Float, GLASS_REFRACTIVE_INDEX}},
        {"chromatic_aberration_enable", {Category::Bool, GLASS_CHROMATIC_ABERRATION_ENABLE}},
        {"color_spread", {Category::Float, GLASS_COLOR_SPREAD}},
        {"edge_mode", {Category::Int, GLASS_EDGE_MODE}},
        {"debug_show_noise", {Category::Bool, GLASS_DEBUG_SHOW_NOISE}},
        {"imperfection_enable", {Category::Bool, GLASS_IMPERFECTION_ENABLE}},
        {"imperfection_amplitude", {Category::Float, GLASS_IMPERFECTION_AMPLITUDE}},
        {"imperfection_scale", {Category::Float, GLASS_IMPERFECTION_SCALE}},
        {"imperfection_scale_h", {Category::Float, GLASS_IMPERFECTION_SCALE_H}},
        {"imperfection_scale_v", {Category::Float, GLASS_IMPERFECTION_SCALE_V}},
        {"imperfection_octaves", {Category::Int, GLASS_IMPERFECTION_OCTAVES}},
        {"imperfection_lacunarity", {Category::Float, GLASS_IMPERFECTION_LACUNARITY}},
        {"imperfection_animate", {Category::Bool, GLASS_IMPERFECTION_ANIMATE}},
        {"imperfection_speed_x", {Category::Float, GLASS_IMPERFECTION_SPEED_X}},
        {"imperfection_speed_y", {Category::Float, GLASS_IMPERFECTION_SPEED_Y}},
        {"imperfection_speed_z", {Category::Float, GLASS_IMPERFECTION_SPEED_Z}},
        {"imperfection_mask_dampen", {Category::Float, GLASS_IMPERFECTION_MASK_DAMPEN}},
        {"lighting_enable", {Category::Bool, GLASS_LIGHTING_ENABLE}},
        {"lighting_intensity", {Category::Float, GLASS_LIGHTING_INTENSITY}},
        {"light1_color", {Category::Color, GLASS_LIGHT1_COLOR}},
        {"light1_intensity", {Category::Float, GLASS_LIGHT1_INTENSITY}},
        {"light1_direction_x", {Category::Float, GLASS_LIGHT1_DIRECTION_X}},
        {"light1_direction_y", {Category::Float, GLASS_LIGHT1_DIRECTION_Y}},
        {"light2_enable", {Category::Bool, GLASS_LIGHT2_ENABLE}},
        {"light2_color", {Category::Color, GLASS_LIGHT2_COLOR}},
        {"light2_intensity", {Category::Float, GLASS_LIGHT2_INTENSITY}},
        {"light2_direction_x", {Category::Float, GLASS_LIGHT2_DIRECTION_X}},
        {"light2_direction_y", {Category::Float, GLASS_LIGHT2_DIRECTION_Y}},
        {"specular_exponent", {Category::Float, GLASS_SPECULAR_EXPONENT}},
        {"height_scale", {Category::Float, GLASS_HEIGHT_SCALE}},
        {"frosted_preblur", {Category::Float, GLASS_FROSTED_PREBLUR}},
        {"glass_color", {Category::Color, GLASS_GLASS_COLOR}},
        {"clip_to_original_mask", {Category::Bool, GLASS_CLIP_TO_ORIGINAL_MASK}},
        {"bevel_enable", {Category::Bool, GLASS_BEVEL_ENABLE}},
        {"bevel_height", {Category::Float, GLASS_BEVEL_HEIGHT}},
        {"bevel_distance", {Category::Float, GLASS_BEVEL_DISTANCE}},
        {"bevel_falloff", {Category::Float, GLASS_BEVEL_FALLOFF}},
        {"bevel_ripple_enable", {Category::Bool, GLASS_BEVEL_RIPPLE_ENABLE}},
        {"bevel_ripple_amplitude", {Category::Float, GLASS_BEVEL_RIPPLE_AMPLITUDE}},
        {"bevel_ripple_wavelength", {Category::Float, GLASS_BEVEL_RIPPLE_WAVELENGTH}},
        {"bevel_ripple_frequency", {Category::Float, GLASS_BEVEL_RIPPLE_FREQUENCY}},
        {"bevel_ripple_amp_falloff", {Category::Float, GLASS_BEVEL_RIPPLE_AMP_FALLOFF}},
        {"bevel_ripple_wl_falloff", {Category::Float, GLASS_BEVEL_RIPPLE_WL_FALLOFF}},
        {"jfa_threshold", {Category::Float, GLASS_JFA_THRESHOLD}},
    };
    return slots;
}

Category categoryOf(const std::string& type)
{
    if (type == "int" || type == "choice") return Category::Int;
    if (type == "bool") return Category::Bool;
    if (type == "color") return Category::Color;
    return Category::Float;
}

TEST(GlassSlotsTest, KernelSlotsAndTestDefaultsFollowTheDocument)
{
    vitrel::XMLEffectDefinition document;
    ASSERT_TRUE(document.parseFromEmbeddedXML(EMBEDDED_XML));
    const AnimatedParameters defaults = documentDefaults();
    std::map<Category, int> next;
    size_t matched = 0;
    for (const auto& parameter : document.getParameters()) {
        SCOPED_TRACE(parameter.name);
        const auto found = kernelSlots().find(parameter.name);
        ASSERT_NE(found, kernelSlots().end());
        const Category category = categoryOf(parameter.type);
        EXPECT_EQ(found->second.category, category);
        const int slot = next[category]++;
        EXPECT_EQ(found->second.slot, slot);
        switch (category) {
        case Category::Float: EXPECT_EQ(defaults.floatValues[slot], static_cast<float>(parameter.defaultValue)); break;
        case Category::Int: EXPECT_EQ(defaults.intValues[slot], static_cast<int>(parameter.defaultValue)); break;
        case Category::Bool: EXPECT_EQ(defaults.boolValues[slot], parameter.defaultBool); break;
        case Category::Color:
            ASSERT_EQ(parameter.components.size(), 3u);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(defaults.colorValues[slot][c], static_cast<float>(parameter.components[c].defaultValue));
            break;
        }
        ++matched;
    }
    EXPECT_EQ(matched, kernelSlots().size());
    EXPECT_EQ(next[Category::Float], defaults.floatCount);
    EXPECT_EQ(next[Category::Int], defaults.intCount);
    EXPECT_EQ(next[Category::Bool], defaults.boolCount);
    EXPECT_EQ(next[Category::Color], defaults.colorCount);
}

}  // namespace
}  // namespace glass_test
