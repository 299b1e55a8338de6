// The kernels read parameters by slot; the slots follow the glass document's
// declaration order. This pins the kernels' slot numbers, and the defaults
// the kernel tests run with, to the document as it ships.

#include <map>
#include <string>

#include "KernelRunner.h"
#include "definition/XMLEffectDefinition.h"

// Parses the embedded glass document and walks its parameters in declaration order, checking each
// against the kernels' slot table. A running counter for each category gives the slot a parameter
// should hold, so the nth float parameter must sit at float slot n. The test defaults are compared
// with the document's defaults, and colours are compared component by component. At the end, the
// number of table entries matched and each category's count must equal the table size and the
// defaults' counts.
extern const char EMBEDDED_XML[];

namespace glass_test {
namespace {

// Maps a document type name to its slot category: "choice" shares the int slots, and any other
// unknown type falls to Float.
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
        // next[category] starts at 0 on first use, so the third bool parameter seen gets bool slot
        // 2.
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
    // Every parameter was found in the table, so an equal count shows the table holds no entry the
    // document lacks.
    EXPECT_EQ(matched, kernelSlots().size());
    EXPECT_EQ(next[Category::Float], defaults.floatCount);
    EXPECT_EQ(next[Category::Int], defaults.intCount);
    EXPECT_EQ(next[Category::Bool], defaults.boolCount);
    EXPECT_EQ(next[Category::Color], defaults.colorCount);
}

}  // namespace
}  // namespace glass_test
