// Parameter reads of the effect instance, with every document type of
// tests/render/fixtures/parameters.xml.
#include "LinkedEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vitrel;

namespace {

using vitrel::host::ParamValue;
using vitrel_test::containsInOrder;
using vitrel_test::logOf;

// Names the log file that logOf reads, /tmp/<effect name>_plugin_log.txt.
const std::string kEffect = "Parameters Fixture";

// Each row keys a value at time 0 and another at time 10, so a read that ignored the time would
// return the time 0 value and fail the row.
struct ReadCase {
    std::string name;
    ParamValue atZero;  // keyed at time 0
    ParamValue atTen;   // keyed at time 10
    std::string type;   // of the ParameterValue read at time 10
    std::string text;   // its asString
};

TEST(ParameterFetchTest, ReadsEveryParameterTypeAtTheRequestedTime)
{
    const std::vector<ReadCase> cases = {
        {"gain", ParamValue::of({1.25}), ParamValue::of({3.5}), "double", "3.500000"},
        {"spread", ParamValue::of({1.0}), ParamValue::of({7.25}), "double", "7.250000"},
        {"passes", ParamValue::of({2.0}), ParamValue::of({-4.0}), "int", "-4"},
        {"enabled", ParamValue::of({1.0}), ParamValue::of({0.0}), "bool", "false"},
        {"caption", ParamValue::of(std::string("clear")), ParamValue::of(std::string("frosted pane")), "string",
         "frosted pane"},
        {"edge", ParamValue::of({0.0}), ParamValue::of({1.0}), "int", "1"},
        {"tint", ParamValue::of({0.0, 0.0, 0.0}), ParamValue::of({0.25, 0.5, 0.75}), "vec3",
         "(0.250000, 0.500000, 0.750000)"},
        {"center", ParamValue::of({0.0, 0.0}), ParamValue::of({0.125, -0.5}), "vec2", "(0.125000, -0.500000)"},
        {"light", ParamValue::of({0.0, 0.0, 0.0}), ParamValue::of({1.0, 2.0, 3.0}), "vec3",
         "(1.000000, 2.000000, 3.000000)"},
        {"overlay_colour", ParamValue::of({0.0, 0.0, 0.0, 0.0}), ParamValue::of({0.1, 0.2, 0.3, 0.4}), "vec4",
         "(0.100000, 0.200000, 0.300000, 0.400000)"},
    };
    vitrel_test::LinkedEffect linked;
    vitrel::host::EffectInstance& instance = linked.createInstance();
    for (const ReadCase& c : cases) {
        instance.setValueAtTime(c.name, 0.0, c.atZero);
        // The keys live in the host's parameters. The effect reads them only through the table
        // that the fetch below fills.
        instance.setValueAtTime(c.name, 10.0, c.atTen);
    }
    GenericEffect& effect = vitrel_test::genericEffectOf(instance);
    effect.fetchParametersLazily();

    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // asString prints floating values with six decimals, bools as words and the choice edge as
        // its int index.
        const ParameterValue value = effect.getParameterValue(c.name, 10.0);
        EXPECT_EQ(value.getType(), c.type);
        EXPECT_EQ(value.asString(), c.text);
    }
    // The same key set returns 1.25 at time 0, so the read follows the requested time.
    EXPECT_EQ(effect.getParameterValue("gain", 0.0).asDouble(), 1.25);

    // Kinds without a value to read, one never created, and an unknown name
    // all read as the neutral double 0.
    for (const char* name : {"texture_file", "reset", "falloff", "quad", "no_such_parameter"}) {
        SCOPED_TRACE(name);
        // texture_file and reset are in the table but are kinds the reader rejects. falloff and
        // quad were never created by the fetch, so they read like an unknown name.
        const ParameterValue value = effect.getParameterValue(name, 10.0);
        EXPECT_EQ(value.getType(), "double");
        EXPECT_EQ(value.asDouble(), 0.0);
    }

    // The table holds the 12 document parameters the host created and the 5
    // preset controls the framework defines; "load_preset", which it does not
    // define, is not asked for.
    EXPECT_FALSE(vitrel_test::hasLineStartingWith(logOf(kEffect), "[ERROR] Failed to fetch load_preset"));
    // The log order follows the calls. The fetch rejects the curve and the vec4 before its count
    // of 17, 12 document parameters plus 5 framework ones. The reads then reject the file path and
    // the button, and report the three names missing from the table.
    EXPECT_TRUE(containsInOrder(logOf(kEffect), {
                                                    "[DEBUG] Fetching parameters lazily",
                                                    "[ERROR] Unsupported parameter type: curve",
                                                    "[ERROR] Unsupported parameter type: vec4",
                                                    "[DEBUG] Fetched 17 parameters (including framework params)",
                                                    "[ERROR] Unsupported parameter type: filepath",
                                                    "[ERROR] Unsupported parameter type: pushbutton",
                                                    "[ERROR] Parameter falloff not found",
                                                    "[ERROR] Parameter quad not found",
                                                    "[ERROR] Parameter no_such_parameter not found",
                                                }));
}

struct CountCase {
    std::string name;
    ParamValue value;
    int count;
};

// getIntParameter turns a parameter into a count of executions: ints are kept, doubles are
// truncated and saturated, anything below 1 becomes 1, and a missing or non-numeric parameter
// gives 1.
TEST(ParameterFetchTest, ExecutionCountsAreWholeNumbersOfAtLeastOne)
{
    const std::vector<CountCase> cases = {
        {"passes", ParamValue::of({3.0}), 3},
        {"passes", ParamValue::of({0.0}), 1},
        {"passes", ParamValue::of({-2.0}), 1},
        {"spread", ParamValue::of({2.9}), 2},
        {"spread", ParamValue::of({0.4}), 1},
        {"spread", ParamValue::of({1e10}), 2147483647},  // saturates instead of wrapping to a negative count
        {"edge", ParamValue::of({1.0}), 1},              // a choice is no count
    };
    vitrel_test::LinkedEffect linked;
    vitrel::host::EffectInstance& instance = linked.createInstance();
    GenericEffect& effect = vitrel_test::genericEffectOf(instance);
    // Before the fetch even an existing name is not found, so the call falls back to 1 and logs
    // the first line checked at the end.
    EXPECT_EQ(effect.getIntParameter("passes", 0.0), 1);  // the table is not filled yet
    effect.fetchParametersLazily();
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.value.numbers[0]));
        // Values set after the fetch are still the ones read, so each call asks the host at that
        // moment instead of using a snapshot.
        instance.setValue(c.name, c.value);
        // Worked numbers: 0 and -2 clamp to 1, 2.9 truncates to 2, 0.4 truncates below 1 and
        // becomes 1, and 1e10 stops at 2147483647.
        EXPECT_EQ(effect.getIntParameter(c.name, 0.0), c.count);
    }
    EXPECT_EQ(effect.getIntParameter("no_such_parameter", 0.0), 1);

    // containsInOrder checks these lines as an ordered subsequence, matching the order of the
    // calls above.
    EXPECT_TRUE(containsInOrder(logOf(kEffect),
                                {
                                    "[ERROR] Dynamic execution parameter not found: passes, defaulting to 1",
                                    "[DEBUG] Parameter passes has value 0 < 1, clamping to 1",
                                    "[DEBUG] Parameter spread is double/float (2.90), converting to int (2)",
                                    "[ERROR] Parameter edge is not int/float/double type, defaulting to 1",
                                    "[ERROR] Dynamic execution parameter not found: no_such_parameter, defaulting to 1",
                                }));
}

}  // namespace
