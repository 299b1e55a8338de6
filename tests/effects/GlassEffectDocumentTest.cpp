/*
 * Checks the effect document in EMBEDDED_XML against the values the rest of the program relies on.
 * These are its identity fields, two inputs, 45 parameters in declaration order with their slots
 * in the kernels' per-type arrays, six interface groups, and three named processes with
 * per-platform kernels. glassEffect parses the document once and every test shares the result.
 * kParameters holds one expected row per parameter, and slotArrayOf maps a type to the array whose
 * next slot it takes. WrittenForms reads the raw text instead, for forms the parser decodes or
 * ignores.
 */
#include "definition/XMLEffectDefinition.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace vitrel;

extern const char EMBEDDED_XML[];

namespace {

using Definition = XMLEffectDefinition;

// Parsed on first call and shared by all tests. A failed parse is reported in whichever test calls
// first.
const Definition& glassEffect()
{
    // The definition is allocated once and never deleted, so the returned reference stays valid
    // for the rest of the run.
    static const Definition* definition = [] {
        auto* parsed = new Definition();
        EXPECT_TRUE(parsed->parseFromEmbeddedXML(EMBEDDED_XML));
        return parsed;
    }();
    return *definition;
}

TEST(GlassEffectDocument, Identity)
{
    const Definition& effect = glassEffect();
    EXPECT_EQ(effect.getName(), "Vitrel v4");
    EXPECT_EQ(effect.getCategory(), "Orvane VFX");
    EXPECT_EQ(effect.getDebugLevel(), "debug");
    // Effect executions come back as text, not a number.
    EXPECT_EQ(effect.getEffectExecutions(), "1");
    // Attributes the document leaves out read as empty text.
    EXPECT_EQ(effect.getVersion(), "");
    EXPECT_EQ(effect.getAuthor(), "");
    EXPECT_EQ(effect.getCopyright(), "");
    EXPECT_FALSE(effect.supportsTimeline());
    EXPECT_FALSE(effect.supportsMatte());
    EXPECT_TRUE(effect.getBundledResources().empty());
    EXPECT_TRUE(effect.getIdentityConditions().empty());
    EXPECT_FALSE(effect.hasOverlays());

    // Two sentences, each on a line of its own.
    const std::string description = effect.getDescription();
    const std::string first = "Glass refraction shader with frosted glass effect.";
    const std::string second = "Separable mask preparation, refraction, selective blur, and lighting stages.";
    const size_t firstAt = description.find(first);
    const size_t secondAt = description.find(second);
    ASSERT_NE(firstAt, std::string::npos) << description;
    ASSERT_NE(secondAt, std::string::npos) << description;
    // A newline must follow the first sentence and come before the second.
    EXPECT_NE(description.find('\n', firstAt + first.size()), std::string::npos);
    EXPECT_LT(description.find('\n', firstAt + first.size()), secondAt);
}

// What the parser expands or does not read still stands in the document as
// the interface shows it: group labels, and texts written with entities.
TEST(GlassEffectDocument, WrittenForms)
{
    // The raw text, since the parser turns &amp; and &lt; into characters and does not read group
    // labels.
    const std::string text = EMBEDDED_XML;
    for (const char* written :
         {"label=\"Height Map Processing\"", "label=\"Glass Properties\"", "label=\"Ripple Imperfections\"",
          "label=\"Lighting &amp; Specular\"", "label=\"Bevel\"", "label=\"Advanced\"",
          "(1.0 = linear, &lt;1 = slow start/fast end, &gt;1 = fast start/slow end)"})
        EXPECT_NE(text.find(written), std::string::npos) << written;
}

TEST(GlassEffectDocument, Inputs)
{
    // Each input's label must equal its name. noInputModeToInt maps "error" to 0 and "black" to 1.
    const struct {
        const char* name;
        const char* noInputMode;
        bool optional;
        int noInputModeValue;
    } expected[] = {
        {"Source", "error", false, 0},
        {"HeightMap", "black", true, 1},
    };
    const std::vector<Definition::InputDef>& inputs = glassEffect().getInputs();
    ASSERT_EQ(inputs.size(), std::size(expected));
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(inputs[i].name, expected[i].name);
        EXPECT_EQ(inputs[i].label, expected[i].name);
        EXPECT_EQ(inputs[i].noInputMode, expected[i].noInputMode);
        EXPECT_EQ(inputs[i].optional, expected[i].optional);
        // Both inputs get the border mode "clamp".
        EXPECT_EQ(inputs[i].borderMode, "clamp");
        EXPECT_EQ(Definition::noInputModeToInt(inputs[i].noInputMode), expected[i].noInputModeValue);
    }
}

// One expected parameter. min and max are zero for types whose range is not checked.
struct ParameterRow {
    const char* name;
    const char* type;
    std::vector<double> defaults;  // one value, or the colour's r, g, b
    double min, max;               // float and int only
    const char* slotArray;         // the kernels' parameter array holding the value
    int slot;
    const char* label;
    const char* hint;
};

// Declaration order is binding: the kernels read each value from the slot
// that follows from it.
const ParameterRow kParameters[] = {
    {"alpha_softness",
     "float",
     {8.0},
     1.0,
     150.0,
     "floatValues",
     0,
     "Alpha Softness",
     "Minimum 8.0 required to prevent playback artifacts"},
    {"refractive_index",
     "float",
     {170.0},
     -400.0,
     400.0,
     "floatValues",
     1,
     "Refraction Strength",
     "Refraction strength"},
    {"chromatic_aberration_enable",
     "bool",
     {0},
     0,
     0,
     "boolValues",
     0,
     "Enable Chromatic Aberration",
     "Enable color separation effect"},
    {"color_spread",
     "float",
     {0.2},
     0.0,
     1.0,
     "floatValues",
     2,
     "Color Spread",
     "Chromatic aberration amount (different refraction per RGB channel)"},
    {"edge_mode", "choice", {0}, 0, 0, "intValues", 0, "Edge Mode", "How to handle samples outside image boundaries"},
    {"debug_show_noise",
     "bool",
     {0},
     0,
     0,
     "boolValues",
     1,
     "DEBUG: Show Noise Pattern",
     "Visualize the raw noise function output (for debugging discontinuities)"},
    {"imperfection_enable",
     "bool",
     {0},
     0,
     0,
     "boolValues",
     2,
     "Enable Imperfections",
     "Add procedural noise ripples to the height map"},
    {"imperfection_amplitude",
     "float",
     {0.2},
     0.0,
     200.0,
     "floatValues",
     3,
     "Amplitude",
     "Strength of the noise ripples"},
    {"imperfection_scale",
     "float",
     {1.0},
     0.01,
     100.0,
     "floatValues",
     4,
     "Scale",
     "Overall scale of noise pattern (larger = bigger features)"},
    {"imperfection_scale_h",
     "float",
     {1.0},
     0.01,
     10.0,
     "floatValues",
     5,
     "Scale Horizontal",
     "Horizontal scale multiplier (larger = wider features)"},
    {"imperfection_scale_v",
     "float",
     {1.0},
     0.01,
     10.0,
     "floatValues",
     6,
     "Scale Vertical",
     "Vertical scale multiplier (larger = taller features)"},
    {"imperfection_octaves",
     "int",
     {3},
     1,
     8,
     "intValues",
     1,
     "Octaves",
     "Number of noise layers (more = more detail)"},
    {"imperfection_lacunarity",
     "float",
     {2.0},
     1.0,
     4.0,
     "floatValues",
     7,
     "Lacunarity",
     "Frequency multiplier per octave"},
    {"imperfection_animate",
     "bool",
     {0},
     0,
     0,
     "boolValues",
     3,
     "Animate Noise",
     "Animate the noise pattern over time"},
    {"imperfection_speed_x", "float", {0.0}, -10.0, 10.0, "floatValues", 8, "Speed X", "Horizontal animation speed"},
    {"imperfection_speed_y", "float", {0.0}, -10.0, 10.0, "floatValues", 9, "Speed Y", "Vertical animation speed"},
    {"imperfection_speed_z",
     "float",
     {0.0},
     -10.0,
     10.0,
     "floatValues",
     10,
     "Evolution Speed",
     "Noise evolution speed (Z dimension)"},
    {"imperfection_mask_dampen",
     "float",
     {0.0},
     0.0,
     1.0,
     "floatValues",
     11,
     "Mask Dampen",
     "Reduce noise inside original mask (0 = full noise everywhere, 1 = no noise inside mask)"},
    {"lighting_enable",
     "bool",
     {0},
     0,
     0,
     "boolValues",
     4,
     "Enable Lighting",
     "Enable directional lighting and specular highlights on glass surface"},
    {"lighting_intensity",
     "float",
     {1.0},
     0.0,
     10.0,
     "floatValues",
     12,
     "Overall Intensity",
     "Master intensity multiplier for all lights (affects both light 1 and light 2)"},
    {"light1_color",
     "color",
     {1.0, 1.0, 1.0},
     0,
     0,
     "colorValues",
     0,
     "Light 1 Color",
     "Color of the first directional light (use color picker)"},
    {"light1_intensity",
     "float",
     {1.0},
     0.0,
     5.0,
     "floatValues",
     13,
     "Light 1 Intensity",
     "Brightness of the first light source"},
    {"light1_direction_x",
     "float",
     {-10.0},
     -100.0,
     100.0,
     "floatValues",
     14,
     "Light 1 Direction X",
     "Horizontal position of first light (-1 = left, 0 = camera center, 1 = right)"},
    {"light1_direction_y",
     "float",
     {10.0},
     -100.0,
     100.0,
     "floatValues",
     15,
     "Light 1 Direction Y",
     "Vertical position of first light (-1 = bottom, 0 = camera center, 1 = top)"},
    {"light2_enable", "bool", {0}, 0, 0, "boolValues", 5, "Enable Light 2", "Enable second directional light source"},
    {"light2_color",
     "color",
     {1.0, 0.9, 0.8},
     0,
     0,
     "colorValues",
     1,
     "Light 2 Color",
     "Color of the second directional light (use color picker)"},
    {"light2_intensity",
     "float",
     {0.5},
     0.0,
     5.0,
     "floatValues",
     16,
     "Light 2 Intensity",
     "Brightness of the second light source"},
    {"light2_direction_x",
     "float",
     {10.0},
     -100.0,
     100.0,
     "floatValues",
     17,
     "Light 2 Direction X",
     "Horizontal position of second light (-1 = left, 0 = camera center, 1 = right)"},
    {"light2_direction_y",
     "float",
     {-10.0},
     -100.0,
     100.0,
     "floatValues",
     18,
     "Light 2 Direction Y",
     "Vertical position of second light (-1 = bottom, 0 = camera center, 1 = top)"},
    {"specular_exponent",
     "float",
     {5.0},
     1.0,
     50.0,
     "floatValues",
     19,
     "Specular Exponent",
     "Sharpness of specular highlights - surface property (higher = tighter/sharper)"},
    {"height_scale",
     "float",
     {50.0},
     -250.0,
     250.0,
     "floatValues",
     20,
     "Surface Relief Strength",
     "Height/depth multiplier for lighting calculations (affects normal map intensity)"},
    {"frosted_preblur",
     "float",
     {0.0},
     0.0,
     50.0,
     "floatValues",
     21,
     "Frosted Glass Amount",
     "blurs the image inside the heightmap alpha to simulate a frosting effect. "},
    {"glass_color",
     "color",
     {1.0, 1.0, 1.0},
     0,
     0,
     "colorValues",
     2,
     "Glass Color",
     "Color tint applied to glass regions (use color picker)"},
    {"clip_to_original_mask",
     "bool",
     {0},
     0,
     0,
     "boolValues",
     6,
     "Clip to Original Mask",
     "Limit effect to original heightmap mask boundaries (prevents imperfection spill)"},
    {"bevel_enable",
     "bool",
     {0},
     0,
     0,
     "boolValues",
     7,
     "Enable Bevel",
     "Add a bevel/glow around the height map edges using JFA distance field"},
    {"bevel_height",
     "float",
     {0.065},
     0.0,
     1.0,
     "floatValues",
     22,
     "Bevel Height",
     "Starting height value at the edge (ramps down to 0 at bevel distance)"},
    {"bevel_distance",
     "float",
     {0.4},
     0.001,
     0.5,
     "floatValues",
     23,
     "Bevel Distance",
     "How far the bevel extends from the edge (as fraction of frame diagonal)"},
    {"bevel_falloff",
     "float",
     {2.2},
     0.1,
     5.0,
     "floatValues",
     24,
     "Bevel Falloff",
     "Falloff exponent (1.0 = linear, <1 = slow start/fast end, >1 = fast start/slow end)"},
    {"bevel_ripple_enable",
     "bool",
     {0},
     0,
     0,
     "boolValues",
     8,
     "Enable Ripples",
     "Add sine wave ripples to the bevel area"},
    {"bevel_ripple_amplitude",
     "float",
     {0.65},
     0.0,
     2.0,
     "floatValues",
     25,
     "Ripple Amplitude",
     "Height of the ripple waves at the edge (divided by 10 internally)"},
    {"bevel_ripple_wavelength",
     "float",
     {4.8},
     0.5,
     50.0,
     "floatValues",
     26,
     "Ripple Wavelength",
     "Wavelength of ripple waves (higher = longer waves)"},
    {"bevel_ripple_frequency",
     "float",
     {-0.8},
     -20.0,
     20.0,
     "floatValues",
     27,
     "Ripple Frequency",
     "Animation speed and direction (negative = inward, positive = outward, divided by 10 internally)"},
    {"bevel_ripple_amp_falloff",
     "float",
     {3.5},
     0.1,
     10.0,
     "floatValues",
     28,
     "Amplitude Falloff",
     "How quickly ripple amplitude decreases with distance (1.0 = linear)"},
    {"bevel_ripple_wl_falloff",
     "float",
     {3.5},
     0.1,
     10.0,
     "floatValues",
     29,
     "Wavelength Falloff",
     "How wavelength grows with distance (1.0 = constant, >1 = longer waves further out)"},
    {"jfa_threshold",
     "float",
     {0.5},
     0.0,
     1.0,
     "floatValues",
     30,
     "JFA Threshold",
     "Alpha threshold for edge detection in JFA distance field computation"},
};

// A choice takes an int slot. Any other unlisted type gives "unknown", which matches no row's
// array.
const char* slotArrayOf(const std::string& type)
{
    if (type == "float") return "floatValues";
    if (type == "int" || type == "choice") return "intValues";
    if (type == "bool") return "boolValues";
    if (type == "color") return "colorValues";
    return "unknown";
}

TEST(GlassEffectDocument, ParametersInDeclarationOrder)
{
    const std::vector<Definition::ParameterDef>& parameters = glassEffect().getParameters();
    ASSERT_EQ(parameters.size(), std::size(kParameters));
    // Counts the slots used so far in each array. operator[] starts an unseen array at 0.
    std::map<std::string, int> nextSlot;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const ParameterRow& row = kParameters[i];
        const Definition::ParameterDef& p = parameters[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(p.name, row.name);
        EXPECT_EQ(p.type, row.type);
        EXPECT_EQ(p.label, row.label);
        EXPECT_EQ(p.hint, row.hint);
        EXPECT_EQ(p.resDependent, "none");
        // getParameter must return this very element, not a copy or a different one with the same
        // name.
        EXPECT_EQ(&glassEffect().getParameter(row.name), &p);

        const std::string array = slotArrayOf(p.type);
        EXPECT_EQ(array, row.slotArray);
        // The running count per array must equal the row's slot. For example, edge_mode is the
        // first int-array parameter (slot 0) and imperfection_octaves the second (slot 1), so
        // inserting a parameter shifts the later slots of its array.
        EXPECT_EQ(nextSlot[array]++, row.slot);

        // Numeric parameters have display ranges equal to min and max, and the default increment
        // 0.1.
        if (p.type == "float" || p.type == "int") {
            EXPECT_DOUBLE_EQ(p.defaultValue, row.defaults[0]);
            EXPECT_DOUBLE_EQ(p.minValue, row.min);
            EXPECT_DOUBLE_EQ(p.maxValue, row.max);
            EXPECT_DOUBLE_EQ(p.displayMin, row.min);
            EXPECT_DOUBLE_EQ(p.displayMax, row.max);
            EXPECT_DOUBLE_EQ(p.increment, 0.1);
        } else if (p.type == "bool") {
            EXPECT_EQ(p.defaultBool, row.defaults[0] != 0.0);
        } else if (p.type == "choice") {
            EXPECT_DOUBLE_EQ(p.defaultValue, row.defaults[0]);
        } else if (p.type == "color") {
            const char* names[] = {"r", "g", "b"};
            ASSERT_EQ(p.components.size(), 3u);
            for (size_t c = 0; c < 3; ++c) {
                EXPECT_EQ(p.components[c].name, names[c]);
                EXPECT_DOUBLE_EQ(p.components[c].defaultValue, row.defaults[c]);
                EXPECT_DOUBLE_EQ(p.components[c].minValue, 0.0);
                EXPECT_DOUBLE_EQ(p.components[c].maxValue, 1.0);
                EXPECT_DOUBLE_EQ(p.components[c].increment, 0.01);
            }
        }
    }
    // 31 + 2 + 9 + 3 = 45, one slot for every parameter.
    EXPECT_EQ(nextSlot["floatValues"], 31);
    EXPECT_EQ(nextSlot["intValues"], 2);
    EXPECT_EQ(nextSlot["boolValues"], 9);
    EXPECT_EQ(nextSlot["colorValues"], 3);

    const Definition::ParameterDef& edgeMode = glassEffect().getParameter("edge_mode");
    // The choice's two options keep their values and labels.
    ASSERT_EQ(edgeMode.options.size(), 2u);
    EXPECT_EQ(edgeMode.options[0].value, "0");
    EXPECT_EQ(edgeMode.options[0].label, "Clamp");
    EXPECT_EQ(edgeMode.options[1].value, "1");
    EXPECT_EQ(edgeMode.options[1].label, "Mirror");
}

TEST(GlassEffectDocument, InterfaceGroups)
{
    const struct {
        const char* name;
        bool open;
        std::vector<std::string> parameters;
    } expected[] = {
        {"height_processing", true, {"alpha_softness"}},
        {"glass_properties",
         true,
         {"refractive_index", "chromatic_aberration_enable", "color_spread", "frosted_preblur", "glass_color"}},
        {"imperfections",
         false,
         {"imperfection_enable", "imperfection_amplitude", "imperfection_scale", "imperfection_scale_h",
          "imperfection_scale_v", "imperfection_octaves", "imperfection_lacunarity", "imperfection_mask_dampen",
          "imperfection_animate", "imperfection_speed_x", "imperfection_speed_y", "imperfection_speed_z"}},
        {"lighting",
         false,
         {"lighting_enable", "lighting_intensity", "light1_color", "light1_intensity", "light1_direction_x",
          "light1_direction_y", "light2_enable", "light2_color", "light2_intensity", "light2_direction_x",
          "light2_direction_y", "specular_exponent"}},
        {"bevel",
         false,
         {"bevel_enable", "bevel_height", "bevel_distance", "bevel_falloff", "bevel_ripple_enable",
          "bevel_ripple_amplitude", "bevel_ripple_wavelength", "bevel_ripple_frequency", "bevel_ripple_amp_falloff",
          "bevel_ripple_wl_falloff"}},
        {"advanced", false, {"clip_to_original_mask", "height_scale", "edge_mode", "jfa_threshold"}},
    };
    const std::vector<Definition::UIGroupDef>& groups = glassEffect().getUIGroups();
    ASSERT_EQ(groups.size(), std::size(expected));
    // Collects every referenced name to catch one placed in two groups.
    std::set<std::string> placed;
    for (size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(expected[g].name);
        EXPECT_EQ(groups[g].name, expected[g].name);
        EXPECT_EQ(groups[g].open, expected[g].open);
        EXPECT_EQ(groups[g].tooltip, "");
        EXPECT_TRUE(groups[g].columns.empty());
        std::vector<std::string> names;
        for (const Definition::UIParameterDef& reference : groups[g].parameters) {
            names.push_back(reference.name);
            // insert returns false for a name already placed.
            EXPECT_TRUE(placed.insert(reference.name).second) << reference.name << " placed twice";
        }
        EXPECT_EQ(names, expected[g].parameters);
    }
    // 44 of the 45 parameters are placed. debug_show_noise is in no group.
    EXPECT_EQ(placed.size(), 44u);
    EXPECT_EQ(placed.count("debug_show_noise"), 0u);
}

TEST(GlassEffectDocument, PipelineOfThreeProcesses)
{
    struct Entry {
        std::string platform, file;
        int executions;
        // Lets whole kernel lists be compared with ==.
        bool operator==(const Entry& o) const
        {
            return platform == o.platform && file == o.file && executions == o.executions;
        }
    };
    const struct {
        const char* name;
        std::vector<Entry> kernels;
    } expected[] = {
        {"jfa", {{"metal", "jfa_core.metal", 13}, {"cuda", "jfa_core.cu", 13}}},
        {"prepare_masks", {{"metal", "prepare_masks.metal", 5}, {"cuda", "prepare_masks.cu", 5}}},
        {"main",
         {{"metal", "refract.metal", 1},
          {"cuda", "refract.cu", 1},
          {"metal", "frost.metal", 2},
          {"cuda", "frost.cu", 2},
          {"metal", "lighting.metal", 1},
          {"cuda", "lighting.cu", 1}}},
    };
    const Definition& effect = glassEffect();
    // The processes are kept as several pipelines, not a single one.
    EXPECT_TRUE(effect.hasMultiPipeline());
    EXPECT_FALSE(effect.hasPipeline());
    const std::vector<Definition::PipelineDef>& processes = effect.getPipelines();
    ASSERT_EQ(processes.size(), std::size(expected));
    int cudaPasses = 0;
    for (size_t p = 0; p < processes.size(); ++p) {
        SCOPED_TRACE(expected[p].name);
        EXPECT_EQ(processes[p].name, expected[p].name);
        // No process sets executions or initialization.
        EXPECT_EQ(processes[p].executions, "");
        EXPECT_EQ(processes[p].initialization, "");
        std::vector<Entry> kernels;
        for (const Definition::KernelDef& k : processes[p].kernels) {
            kernels.push_back({k.platform, k.file, k.executions});
            if (k.platform == "cuda") cudaPasses += k.executions;
        }
        EXPECT_TRUE(kernels == expected[p].kernels) << "kernel entries differ";
    }
    // The cuda passes add up to 13 + 5 + 1 + 2 + 1 = 22.
    EXPECT_EQ(cudaPasses, 22);
}

}  // namespace
