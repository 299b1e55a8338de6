// Describes fixture effects in our host and checks the clips made from the
// document's inputs, and the fixed clips used when those cannot be made.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DescribedFixture.h"
#include "LogLines.h"
#include "host/Clip.h"
#include "host/Effect.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/api/ofx_param.h"

using namespace vitrel;

namespace {

namespace host = vitrel::host;
using vitrel_test::containsWholeLinesInOrder;
using vitrel_test::hasLineStartingWith;
using Names = std::set<std::string>;
using Values = std::vector<std::string>;

// Bundle names as given to the bundle build. DescribedFixture opens these under the test bundle
// directory, and BundleLog reads the matching /tmp log.
const char* const kEveryKind = "vitrel_params_every_kind";
const char* const kNoInputs = "vitrel_params_no_inputs";

// Clip names in the order the effect holds them, so tests check definition order as well as which
// clips exist.
std::vector<std::string> clipNames(const host::Effect& effect)
{
    std::vector<std::string> names;
    for (const auto& clip : effect.clips()) names.push_back(clip->name());
    return names;
}

// The expected clip properties as text. tiles is always compared. temporalAccessSet adds
// kOfxImageEffectPropTemporalClipAccess with the value 0 to the names the plug-in must have set.
struct ClipCase {
    const char* name;
    const char* optional;  // nullptr: not set
    const char* mask;      // nullptr: not set
    const char* tiles;
    bool temporalAccessSet;
};

// For each case, checks that components are RGBA only and that tiles matches. It then requires the
// names the plug-in set to equal the expected set exactly, so an extra property fails just as a
// missing one does.
void expectClips(host::Effect& effect, const std::vector<ClipCase>& cases)
{
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        const host::Clip* clip = effect.clip(c.name);
        // A missing clip returns from expectClips, so later cases go unchecked; the trace names
        // the clip that was missing.
        ASSERT_NE(clip, nullptr);
        const host::PropertySet& props = clip->props();
        Names expected = {kOfxImageEffectPropSupportedComponents, kOfxImageEffectPropSupportsTiles};
        EXPECT_EQ(propertyValues(props, kOfxImageEffectPropSupportedComponents), Values{kOfxImageComponentRGBA});
        EXPECT_EQ(propertyValues(props, kOfxImageEffectPropSupportsTiles), Values{c.tiles});
        if (c.temporalAccessSet) {
            expected.insert(kOfxImageEffectPropTemporalClipAccess);
            EXPECT_EQ(propertyValues(props, kOfxImageEffectPropTemporalClipAccess), Values{"0"});
        }
        if (c.optional) {
            expected.insert(kOfxImageClipPropOptional);
            EXPECT_EQ(propertyValues(props, kOfxImageClipPropOptional), Values{c.optional});
        }
        if (c.mask) {
            expected.insert(kOfxImageClipPropIsMask);
            EXPECT_EQ(propertyValues(props, kOfxImageClipPropIsMask), Values{c.mask});
        }
        EXPECT_EQ(namesSetByPlugin(props), expected);
    }
}

TEST(ClipDescription, OneClipPerInputInOrderThenOutput)
{
    // Made before the fixture loads, so the lines read are those added from here on, or the whole
    // new file if loading rotates the log.
    BundleLog log(kEveryKind);
    DescribedFixture fixture(kEveryKind);
    host::Effect& effect = fixture.described();

    // Five inputs followed by Output make six clips, matching the "Creating 5 input clips" line
    // checked below.
    EXPECT_EQ(clipNames(effect),
              (std::vector<std::string>{"Source", "HeightMap", "MatteKey", "edgeMask", "garbage_mask_in", "Output"}));
    // Optional follows the input (a required input stays required whatever
    // its no-input mode); names holding mask or matte in any case are masks.
    expectClips(effect, {
                            {"Source", "0", nullptr, "1", true},
                            {"HeightMap", "1", nullptr, "1", true},
                            {"MatteKey", "1", "1", "1", true},
                            {"edgeMask", "0", "1", "1", true},
                            {"garbage_mask_in", "1", "1", "1", true},
                            {"Output", nullptr, nullptr, "1", false},
                        });
    // An empty violation list means the plug-in's description broke none of the rules the host
    // records.
    EXPECT_EQ(fixture.host().violations(), std::vector<std::string>());
    EXPECT_TRUE(containsWholeLinesInOrder(log.lines(&fixture.plugin()),
                                          {
                                              "[DEBUG] XMLInputManager::constructor",
                                              "[DEBUG] [DEBUG] XMLInputManager: Creating 5 input clips from XML",
                                              "[INFO] ✓ XML clips created successfully!",
                                          }));
}

TEST(ClipDescription, NoInputsGiveOnlyTheOutputClip)
{
    BundleLog log(kNoInputs);
    DescribedFixture fixture(kNoInputs);
    host::Effect& effect = fixture.described();

    EXPECT_EQ(clipNames(effect), std::vector<std::string>{"Output"});
    expectClips(effect, {{"Output", nullptr, nullptr, "1", false}});
    // Without groups the page holds nothing and the parameter stays at the top level.
    EXPECT_TRUE(propertyValues(effect.param("Main")->props(), kOfxParamPropPageChild).empty());
    EXPECT_EQ(effect.param("level")->props().getString(kOfxParamPropParent), "");
    // The doubled DEBUG tag is part of the logged text, and containsWholeLinesInOrder needs the
    // line to match whole.
    EXPECT_TRUE(containsWholeLinesInOrder(log.lines(&fixture.plugin()),
                                          {
                                              "[DEBUG] [DEBUG] XMLInputManager: Creating 0 input clips from XML",
                                              "[INFO] ✓ XML clips created successfully!",
                                              "[DEBUG] Created 0 UI groups with 0 total parameters",
                                          }));
}

// A clip the host refuses ends the document's clips; the effect then gets
// the fixed clips Source, Output and an optional mask, and still describes.
TEST(ClipDescription, RefusedClipFallsBackToTheFixedClips)
{
    BundleLog log(kEveryKind);
    host::HostConfig config;
    // MatteKey is the third input, so Source and HeightMap are already defined when the refusal
    // comes.
    config.refuseClipDefine.insert("MatteKey");
    DescribedFixture fixture(kEveryKind, config);
    host::Effect& effect = fixture.described();

    // Both contexts are still described after the fallback.
    EXPECT_EQ(fixture.plugin().contexts().size(), 2u);
    // HeightMap from the document stays. Source keeps its place but carries the fixed clip's
    // properties (tiles 0, as checked below), and Output and mask follow.
    EXPECT_EQ(clipNames(effect), (std::vector<std::string>{"Source", "HeightMap", "Output", "mask"}));
    expectClips(effect, {
                            {"Source", "0", nullptr, "0", true},
                            {"Output", nullptr, nullptr, "0", false},
                            {"mask", "1", "1", "0", false},
                        });
    // Blend is looked up to show description went on after the fallback.
    EXPECT_NE(effect.param("Blend"), nullptr);

    const std::vector<std::string> lines = log.lines(&fixture.plugin());
    EXPECT_TRUE(
        containsWholeLinesInOrder(lines, {
                                             "[DEBUG] [DEBUG] XMLInputManager: Creating 5 input clips from XML",
                                             "[DEBUG] XMLInputManager: ERROR - createClip returned null for 'MatteKey'",
                                             "[DEBUG] XML clips failed, falling back to manual clips",
                                             "[DEBUG] ✓ Fallback manual clips created",
                                         }));
    // The exception text after the colon is not fixed, so only the start of the line is matched.
    EXPECT_TRUE(hasLineStartingWith(lines, "[DEBUG] XMLInputManager: EXCEPTION in createClip for 'MatteKey': "));
}

}  // namespace
