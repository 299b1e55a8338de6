/*
 * Checks that executionCount turns a count text into at least one run, reading leading digits
 * after spaces or a plus sign, clamping overflow to 2147483647 and resolving a lowercase "param:"
 * prefix through the lookup, and that executionParameter returns the name after that prefix or
 * nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/ExecutionCount.h"

namespace {

TEST(ExecutionCountTest, TextsCountAsTheDocumentMeansThem)
{
    const auto parameter = [](const std::string& name) { return name == "passes" ? 3 : (name == "zero" ? 0 : 1); };
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"", 1},
        {"1", 1},
        {"4", 4},
        {"  7", 7},
        {"+2", 2},
        {"0", 1},
        {"-2", 1},
        {"abc", 1},
        {"3x", 3},
        {"99999999999", 2147483647},
        {"param:passes", 3},
        {"param:zero", 1},
        {"param:", 1},
        {"Param:passes", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(vitrel::executionCount(c.text, parameter), c.expected) << c.text;
    EXPECT_EQ(vitrel::executionParameter("param:passes"), "passes");
    EXPECT_EQ(vitrel::executionParameter("3"), "");
}

}  // namespace
