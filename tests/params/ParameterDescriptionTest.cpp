// Describes the "every kind" fixture in our host and checks what each
// document parameter, group and page became on the host side.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DescribedFixture.h"
#include "LogLines.h"
#include "host/Effect.h"
#include "host/HostError.h"
#include "host/Param.h"
#include "ofx/api/ofx_param.h"
#include "ofx/api/ofx_parametric_param.h"

using namespace vitrel;

namespace {

namespace host = vitrel::host;
using vitrel_test::containsInOrder;
using vitrel_test::containsWholeLinesInOrder;
using vitrel_test::hasLineStartingWith;
using Names = std::set<std::string>;
using Values = std::vector<std::string>;

// The fixture with every parameter kind, its groups, its curves and its unsupported types, shared
// by most tests here.
const char* const kBundle = "vitrel_params_every_kind";

// Every described parameter sets these three labels; each kind's expected set is built by adding
// to them.
const Names kLabels = {kOfxPropLabel, kOfxPropShortLabel, kOfxPropLongLabel};
// The four bound properties that numeric kinds set together.
const Names kRanges = {kOfxParamPropMin, kOfxParamPropMax, kOfxParamPropDisplayMin, kOfxParamPropDisplayMax};

// Takes names by value and returns the union, so the shared constant sets stay unchanged;
// with(valued, kRanges) gives seven names.
Names with(Names names, const Names& more)
{
    names.insert(more.begin(), more.end());
    return names;
}

// Throws instead of returning null, so a missing parameter fails the test with its name rather
// than a null dereference.
host::Param& paramNamed(host::Effect& effect, const std::string& name)
{
    host::Param* param = effect.param(name);
    if (param == nullptr) throw std::runtime_error("no parameter " + name);
    return *param;
}

// One expected value list, rendered as propertyValues does: ints in decimal, doubles through %g.
struct PropertyCase {
    const char* param;
    const char* property;
    Values values;
};

// Each case is traced by parameter and property, so a mismatch names both.
void expectProperties(host::Effect& effect, const std::vector<PropertyCase>& cases)
{
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " " + c.property);
        EXPECT_EQ(propertyValues(paramNamed(effect, c.param).props(), c.property), c.values);
    }
}

TEST(ParameterDescription, EachTypeBecomesItsKindWithExactlyItsProperties)
{
    DescribedFixture fixture(kBundle);
    host::Effect& effect = fixture.described();

    // properties leaves out the labels; the check below adds kLabels, so the full expected set is
    // exact.
    struct Case {
        const char* name;
        const char* kind;
        Names properties;  // besides the three labels
    };
    // Value-holding kinds set a hint, a default and a parent.
    const Names valued = {kOfxParamPropHint, kOfxParamPropDefault, kOfxParamPropParent};
    // reset sets no default, and curve_linear sets a range and a dimension instead of one. loose
    // sets no parent, matching its top-level place in the grouping test.
    const Case cases[] = {
        {"amount", kOfxParamTypeDouble, with(with(valued, kRanges), {kOfxParamPropIncrement})},
        {"strength", kOfxParamTypeDouble, with(with(valued, kRanges), {kOfxParamPropIncrement})},
        {"count", kOfxParamTypeInteger, with(valued, kRanges)},
        {"enabled", kOfxParamTypeBoolean, valued},
        {"edge_mode", kOfxParamTypeChoice, with(valued, {kOfxParamPropChoiceOption})},
        {"tint", kOfxParamTypeRGB, valued},
        {"overlay_rgba", kOfxParamTypeRGBA, valued},
        {"center", kOfxParamTypeDouble2D,
         with(with(valued, kRanges), {kOfxParamPropDoubleType, kOfxParamPropDefaultCoordinateSystem})},
        {"direction", kOfxParamTypeDouble3D, with(valued, kRanges)},
        {"title", kOfxParamTypeString, valued},
        {"lut_file", kOfxParamTypeString, with(valued, {kOfxParamPropStringMode, kOfxParamPropStringFilePathExists})},
        {"reset", kOfxParamTypePushButton, {kOfxParamPropHint, kOfxParamPropParent}},
        {"curve_linear",
         kOfxParamTypeParametric,
         {kOfxParamPropHint, kOfxParamPropParametricRange, kOfxParamPropParametricDimension, kOfxParamPropParent}},
        {"loose", kOfxParamTypeBoolean, {kOfxParamPropHint, kOfxParamPropDefault}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const host::Param& param = paramNamed(effect, c.name);
        EXPECT_EQ(param.type(), c.kind);
        // Exact set equality, so any property the plug-in sets beyond these fails as well as a
        // missing one.
        EXPECT_EQ(namesSetByPlugin(param.props()), with(kLabels, c.properties));
    }
    // The host must have recorded no rule violations while the plug-in described.
    EXPECT_EQ(fixture.host().violations(), std::vector<std::string>());
}

TEST(ParameterDescription, PropertiesTakeTheRecordsValues)
{
    DescribedFixture fixture(kBundle);
    host::Effect& effect = fixture.described();

    // Doubles go through %g, so 0.05 and 170 print as written and whole values carry no decimal
    // point. A multi-component default lists one value per component, such as the three values of
    // tint.
    expectProperties(effect, {
                                 {"amount", kOfxPropLabel, {"Amount"}},
                                 {"amount", kOfxPropShortLabel, {"Amount"}},
                                 {"amount", kOfxPropLongLabel, {"Amount"}},
                                 {"amount", kOfxParamPropHint, {"How much (width-dependent)"}},
                                 {"amount", kOfxParamPropMin, {"-2"}},
                                 {"amount", kOfxParamPropMax, {"2"}},
                                 {"amount", kOfxParamPropDisplayMin, {"-1"}},
                                 {"amount", kOfxParamPropDisplayMax, {"1"}},
                                 {"amount", kOfxParamPropDefault, {"0.5"}},
                                 {"amount", kOfxParamPropIncrement, {"0.05"}},
                                 // A float without display bounds or increment shows its range and steps by 0.1.
                                 {"strength", kOfxParamPropHint, {"Refraction"}},
                                 {"strength", kOfxParamPropDisplayMin, {"-400"}},
                                 {"strength", kOfxParamPropDisplayMax, {"400"}},
                                 {"strength", kOfxParamPropDefault, {"170"}},
                                 {"strength", kOfxParamPropIncrement, {"0.1"}},
                                 {"height_px", kOfxPropLabel, {"height_px"}},
                                 {"height_px", kOfxParamPropHint, {"Rows (height-dependent)"}},
                                 // Integers truncate toward zero, and saturate beyond the int range.
                                 {"count", kOfxParamPropHint, {"Layers (dimension-dependent)"}},
                                 {"count", kOfxParamPropDefault, {"3"}},
                                 {"count", kOfxParamPropMin, {"1"}},
                                 {"count", kOfxParamPropMax, {"8"}},
                                 {"count", kOfxParamPropDisplayMin, {"1"}},
                                 {"count", kOfxParamPropDisplayMax, {"6"}},
                                 {"negative_int", kOfxParamPropDefault, {"-3"}},
                                 {"negative_int", kOfxParamPropMin, {"-7"}},
                                 {"negative_int", kOfxParamPropMax, {"0"}},
                                 {"wide_int", kOfxParamPropMin, {"-2147483648"}},
                                 {"wide_int", kOfxParamPropMax, {"2147483647"}},
                                 {"enabled", kOfxParamPropHint, {"On or off"}},
                                 {"enabled", kOfxParamPropDefault, {"1"}},
                                 {"loose", kOfxParamPropDefault, {"0"}},
                                 // Each option's label is its text, and the hint lists them below an empty line.
                                 {"edge_mode", kOfxParamPropChoiceOption, {"Clamp", "Mirror"}},
                                 {"edge_mode", kOfxParamPropDefault, {"1"}},
                                 {"edge_mode", kOfxParamPropHint, {"Outside samples\n\nClamp: Clamp\nMirror: Mirror"}},
                                 {"tint", kOfxParamPropHint, {"Glass tint"}},
                                 {"tint", kOfxParamPropDefault, {"1", "0.9", "0.8"}},
                                 {"tint_rg", kOfxParamPropDefault, {"1", "0.5", "0"}},
                                 {"overlay_rgba", kOfxParamPropDefault, {"0.2", "0.4", "0", "1"}},
                                 // vec2: x from its component, y absent (0 within 0..1), other names ignored.
                                 {"center", kOfxParamPropHint, {"Middle (dimension-dependent)"}},
                                 {"center", kOfxParamPropDoubleType, {kOfxParamDoubleTypeXYAbsolute}},
                                 {"center", kOfxParamPropDefaultCoordinateSystem, {kOfxParamCoordinatesNormalised}},
                                 {"center", kOfxParamPropDefault, {"0.25", "0"}},
                                 {"center", kOfxParamPropMin, {"-1", "0"}},
                                 {"center", kOfxParamPropMax, {"2", "1"}},
                                 {"center", kOfxParamPropDisplayMin, {"-1", "0"}},
                                 {"center", kOfxParamPropDisplayMax, {"2", "1"}},
                                 {"direction", kOfxParamPropHint, {"Axis"}},
                                 {"direction", kOfxParamPropDefault, {"1", "2", "3"}},
                                 {"direction", kOfxParamPropMin, {"-1", "-2", "-3"}},
                                 {"direction", kOfxParamPropMax, {"1", "2", "3"}},
                                 {"direction", kOfxParamPropDisplayMin, {"-1", "-2", "-3"}},
                                 {"direction", kOfxParamPropDisplayMax, {"1", "2", "3"}},
                                 {"title", kOfxParamPropDefault, {"Hello"}},
                                 {"title", kOfxParamPropHint, {"Caption"}},
                                 {"lut_file", kOfxParamPropDefault, {"/tmp/look.cube"}},
                                 {"lut_file", kOfxParamPropStringMode, {kOfxParamStringIsFilePath}},
                                 {"lut_file", kOfxParamPropStringFilePathExists, {"1"}},
                                 {"reset", kOfxPropLabel, {"Reset"}},
                                 {"reset", kOfxParamPropHint, {"Back to defaults"}},
                                 {"curve_linear", kOfxParamPropHint, {"Response"}},
                                 {"curve_linear", kOfxParamPropParametricRange, {"0", "1"}},
                                 {"curve_linear", kOfxParamPropParametricDimension, {"1"}},
                             });
}

// Each curve parameter must hold exactly one curve with exactly these control points and no
// keyframes.
TEST(ParameterDescription, CurvesStartWithTheControlPointsOfTheirShape)
{
    DescribedFixture fixture(kBundle);
    host::Effect& effect = fixture.described();

    using Points = std::vector<host::Param::ControlPoint>;
    // curve_other is expected to get the same two points as curve_linear.
    const Points linear = {{0.0, 0.0}, {1.0, 1.0}};
    const struct {
        const char* name;
        Points points;
    } cases[] = {
        {"curve_linear", linear},
        {"curve_in", {{0.0, 0.0}, {0.5, 0.25}, {1.0, 1.0}}},
        {"curve_out", {{0.0, 0.0}, {0.5, 0.75}, {1.0, 1.0}}},
        {"curve_in_out", {{0.0, 0.0}, {0.25, 0.1}, {0.5, 0.5}, {0.75, 0.9}, {1.0, 1.0}}},
        {"curve_other", linear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const host::Param& param = paramNamed(effect, c.name);
        // ASSERT ends the test at the first curve count other than one, because curves()[0] below
        // needs at least one curve.
        ASSERT_EQ(param.curves().size(), 1u);
        EXPECT_EQ(param.curves()[0], c.points);
        EXPECT_TRUE(param.keys().empty());
    }
}

// The log is opened before the fixture, so the organizeUI lines read come from this load.
TEST(ParameterDescription, GroupsOnTheMainPageParentTheirReferences)
{
    BundleLog log(kBundle);
    DescribedFixture fixture(kBundle);
    host::Effect& effect = fixture.described();

    const host::Param& page = paramNamed(effect, "Main");
    EXPECT_EQ(page.type(), kOfxParamTypePage);
    // The page sets only its labels and its children.
    EXPECT_EQ(namesSetByPlugin(page.props()), with(kLabels, {kOfxParamPropPageChild}));
    EXPECT_EQ(propertyValues(page.props(), kOfxPropLabel), Values{"Main"});
    // Only the document's groups, in document order.
    EXPECT_EQ(propertyValues(page.props(), kOfxParamPropPageChild),
              (Values{"main_controls", "colours", "curves", "misc"}));

    // open is kOfxParamPropGroupOpen as text. A null hint means the group must not set
    // kOfxParamPropHint at all.
    const struct {
        const char* name;
        const char* open;
        const char* hint;  // nullptr: no hint set
    } groups[] = {
        {"main_controls", "1", "Main controls"},
        {"colours", "0", nullptr},
        {"curves", "1", nullptr},
        {"misc", "1", nullptr},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.name);
        const host::Param& group = paramNamed(effect, g.name);
        EXPECT_EQ(group.type(), kOfxParamTypeGroup);
        // Each group's long label is its own name.
        EXPECT_EQ(propertyValues(group.props(), kOfxPropLongLabel), Values{g.name});
        EXPECT_EQ(propertyValues(group.props(), kOfxParamPropGroupOpen), Values{g.open});
        EXPECT_EQ(
            namesSetByPlugin(group.props()),
            with(kLabels, g.hint ? Names{kOfxParamPropGroupOpen, kOfxParamPropHint} : Names{kOfxParamPropGroupOpen}));
        if (g.hint) {
            EXPECT_EQ(propertyValues(group.props(), kOfxParamPropHint), Values{g.hint});
        }
    }

    // Columns only order references; a repeated reference ends in the last
    // group naming it; an unreferenced parameter stays at the top level.
    const struct {
        const char* param;
        const char* parent;
    } parents[] = {
        {"strength", "main_controls"}, {"count", "main_controls"}, {"enabled", "main_controls"}, {"amount", "colours"},
        {"tint_rg", "colours"},        {"curve_in_out", "curves"}, {"wide_int", "misc"},         {"loose", ""},
        {"presetsHelp", ""},
    };
    // An empty parent is the top level; loose and presetsHelp are expected there because no group
    // references them.
    for (const auto& p : parents) {
        SCOPED_TRACE(p.param);
        EXPECT_EQ(paramNamed(effect, p.param).props().getString(kOfxParamPropParent), p.parent);
    }

    // organizeUI logs each reference that matches no described parameter; here those are offset4
    // and mystery, the two unsupported ones. It reports 22 parameters inside the four groups.
    EXPECT_TRUE(containsWholeLinesInOrder(log.lines(&fixture.plugin()),
                                          {
                                              "[INFO] XMLParameterManager::createParameters called",
                                              "[INFO] XMLParameterManager::createParameters completed successfully",
                                              "[INFO] XMLParameterManager::organizeUI called",
                                              "[DEBUG] Parameter not found: offset4",
                                              "[DEBUG] Parameter not found: mystery",
                                              "[DEBUG] Created 4 UI groups with 22 total parameters",
                                              "[INFO] XMLParameterManager::organizeUI completed successfully",
                                          }));
}

// Only loading is wrapped in the capture, since the unsupported-type warnings are printed to
// stderr rather than to the log.
TEST(ParameterDescription, UnsupportedTypesAreReportedAndLeftOut)
{
    testing::internal::CaptureStderr();
    DescribedFixture fixture(kBundle);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_NE(errors.find("Warning: Unsupported parameter type: vec4\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Warning: Unsupported parameter type: Float\n"), std::string::npos) << errors;
    // The left-out parameters must be absent in every described context, not only the general one.
    for (const std::string& context : fixture.plugin().contexts()) {
        SCOPED_TRACE(context);
        EXPECT_EQ(fixture.plugin().contextDescriptor(context)->param("offset4"), nullptr);
        EXPECT_EQ(fixture.plugin().contextDescriptor(context)->param("mystery"), nullptr);
    }
    // Two contexts are still described despite the unsupported types.
    EXPECT_EQ(fixture.plugin().contexts().size(), 2u);
}

// Parametric parameters are optional for hosts: without them the curves are
// left out and everything else is described as usual.
TEST(ParameterDescription, HostWithoutParametricParametersGetsNoCurves)
{
    BundleLog log(kBundle);
    host::HostConfig config;
    // Omitting the parametric suite makes the plug-in skip each of the five curves, so the grouped
    // count logged below drops from 22 to 17.
    config.omittedSuites.insert(host::OptionalSuite::Parametric);
    DescribedFixture fixture(kBundle, config);
    host::Effect& effect = fixture.described();

    for (const char* curve : {"curve_linear", "curve_in", "curve_out", "curve_in_out", "curve_other"}) {
        EXPECT_EQ(effect.param(curve), nullptr) << curve;
    }
    // The curves group stays on the page even though its curve references are gone.
    EXPECT_EQ(propertyValues(paramNamed(effect, "Main").props(), kOfxParamPropPageChild),
              (Values{"main_controls", "colours", "curves", "misc"}));
    // A parameter from the document still gets its group when the curves are skipped.
    EXPECT_EQ(paramNamed(effect, "edge_mode").props().getString(kOfxParamPropParent), "misc");
    EXPECT_NE(effect.param("Blend"), nullptr);
    // Each skipped curve that a group references is then reported by organizeUI as not found.
    EXPECT_TRUE(containsWholeLinesInOrder(
        log.lines(&fixture.plugin()),
        {
            "[INFO] Host does not support parametric parameters, skipping curve 'curve_linear'",
            "[INFO] Host does not support parametric parameters, skipping curve 'curve_other'",
            "[INFO] XMLParameterManager::createParameters completed successfully",
            "[DEBUG] Parameter not found: curve_linear",
            "[DEBUG] Parameter not found: curve_other",
            "[DEBUG] Created 4 UI groups with 17 total parameters",
        }));
}

// Parameters or groups the host refuses fail describe-in-context, with the
// reason in the log; the host gets an error status, never an exception.
TEST(ParameterDescription, RefusedDefinitionsFailTheDescriptionWithTheReasonLogged)
{
    // Each clash bundle holds a definition the host refuses. logged is only a prefix, matched with
    // containsInOrder, because the reason text follows it.
    const struct {
        const char* bundle;
        const char* logged;
        const char* stderrLine;  // nullptr: nothing expected
        const char* failure;     // what describe-in-context fails with
    } cases[] = {
        {"vitrel_params_parameter_clash",
         "[ERROR] Error creating parameters: ", "Error creating parameters: ", "Failed to create parameters from XML"},
        {"vitrel_params_group_clash", "[ERROR] ERROR in organizeUI: ", nullptr, "Failed to organize UI from XML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        // Made before each fixture, so only this load's lines are read.
        BundleLog log(c.bundle);
        testing::internal::CaptureStderr();
        // The host turns the failed action status into ActionError, so no fixture survives.
        // lines() is therefore given null and skips the flushing Describe.
        EXPECT_THROW(DescribedFixture fixture(c.bundle), host::ActionError);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(containsInOrder(
            log.lines(nullptr),
            {c.logged, std::string("[DEBUG] ✗ GenericEffectFactory::describeInContext failed: ") + c.failure}));
        // The group clash expects nothing on stderr, so its check is skipped.
        if (c.stderrLine) {
            EXPECT_NE(errors.find(c.stderrLine), std::string::npos) << errors;
        }
    }
}

// The glass effect's own document: six groups on the page, 44 of its 45
// parameters inside them and debug_show_noise at the top level.
TEST(ParameterDescription, GlassDocumentLayout)
{
    // vitrel_v4 is the glass effect's own bundle rather than a test fixture.
    DescribedFixture fixture("vitrel_v4");
    host::Effect& effect = fixture.described();

    const Values groups = {"height_processing", "glass_properties", "imperfections", "lighting", "bevel", "advanced"};
    EXPECT_EQ(propertyValues(paramNamed(effect, "Main").props(), kOfxParamPropPageChild), groups);
    // Open flags in group order: the first two groups start open and the other four start closed.
    const char* const open[] = {"1", "1", "0", "0", "0", "0"};
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(propertyValues(paramNamed(effect, groups[g]).props(), kOfxParamPropGroupOpen), Values{open[g]})
            << groups[g];
    }

    // Counts parameters whose parent is one of the six groups; any parameter with another parent,
    // top level included, is left out.
    int grouped = 0;
    for (const auto& param : effect.params().params()) {
        const std::string parent = param->props().getString(kOfxParamPropParent);
        if (std::find(groups.begin(), groups.end(), parent) != groups.end()) ++grouped;
    }
    // This is 44 of the 45 parameters; debug_show_noise is the one expected outside, as checked
    // next.
    EXPECT_EQ(grouped, 44);

    // Spot checks: one parameter per group for its parent, plus hints, a display minimum and
    // defaults taken from the glass document.
    expectProperties(effect,
                     {
                         {"debug_show_noise", kOfxParamPropParent, {""}},
                         {"frosted_preblur", kOfxParamPropParent, {"glass_properties"}},
                         {"imperfection_mask_dampen", kOfxParamPropParent, {"imperfections"}},
                         {"specular_exponent", kOfxParamPropParent, {"lighting"}},
                         {"bevel_ripple_wl_falloff", kOfxParamPropParent, {"bevel"}},
                         {"edge_mode", kOfxParamPropParent, {"advanced"}},
                         {"edge_mode",
                          kOfxParamPropHint,
                          {"How to handle samples outside image boundaries\n\nClamp: Clamp\nMirror: Mirror"}},
                         {"bevel_falloff",
                          kOfxParamPropHint,
                          {"Falloff exponent (1.0 = linear, <1 = slow start/fast end, >1 = fast start/slow end)"}},
                         {"refractive_index", kOfxParamPropDisplayMin, {"-400"}},
                         {"imperfection_octaves", kOfxParamPropDefault, {"3"}},
                         {"light2_color", kOfxParamPropDefault, {"1", "0.9", "0.8"}},
                     });
}

}  // namespace
