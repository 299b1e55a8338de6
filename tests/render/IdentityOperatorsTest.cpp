// Every identity operator on every parameter kind a condition can read, with
// values below, at and above the threshold and a NaN: a mix-up of strict and
// inclusive comparisons, or of operators, shows as one failing row.
#include "LinkedEffect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace vitrel;

namespace {

using vitrel::host::ParamValue;

const char* const kOperators[] = {"lessThan", "lessEqual", "greaterThan", "greaterEqual", "equal", "notEqual"};

struct OperatorCase {
    const char* parameter;  // of tests/render/fixtures/parameters.xml
    double value;
    double threshold;
    std::array<bool, 6> holds;  // in the order of kOperators
};

TEST(IdentityOperatorsTest, EveryOperatorOnEveryKindAroundTheThreshold)
{
    const double nan = std::nan("");
    const std::vector<OperatorCase> cases = {
        // lessThan, lessEqual, greaterThan, greaterEqual, equal, notEqual
        {"gain", 1.25, 1.5, {true, true, false, false, false, true}},
        {"gain", 1.5, 1.5, {false, true, false, true, true, false}},
        {"gain", 1.75, 1.5, {false, false, true, true, false, true}},
        {"gain", nan, 1.5, {false, false, false, false, false, true}},
        {"passes", -2, 3, {true, true, false, false, false, true}},
        {"passes", 3, 3, {false, true, false, true, true, false}},
        {"passes", 4, 3, {false, false, true, true, false, true}},
        {"enabled", 0, 1, {true, true, false, false, false, true}},
        {"enabled", 1, 1, {false, true, false, true, true, false}},
        {"enabled", 1, 0, {false, false, true, true, false, true}},
        {"edge", 0, 1, {true, true, false, false, false, true}},
        {"edge", 1, 1, {false, true, false, true, true, false}},
        {"edge", 1, 0, {false, false, true, true, false, true}},
    };
    vitrel_test::LinkedEffect linked;
    vitrel::host::EffectInstance& instance = linked.createInstance();
    GenericEffect& effect = vitrel_test::genericEffectOf(instance);
    effect.fetchParametersLazily();

    for (const OperatorCase& c : cases) {
        instance.setValue(c.parameter, ParamValue::of({c.value}));
        for (std::size_t i = 0; i < std::size(kOperators); ++i) {
            const XMLEffectDefinition::IdentityConditionDef condition{
                c.parameter, kOperators[i], XMLEffectDefinition::identityOperatorFromText(kOperators[i]), c.threshold};
            EXPECT_EQ(effect.evaluateIdentityCondition(condition, 0.0), c.holds[i])
                << c.parameter << " = " << c.value << ' ' << kOperators[i] << ' ' << c.threshold;
        }
    }
    linked.plugin.destroyInstance(instance);
    EXPECT_TRUE(linked.host.violations().empty());
}

}  // namespace
