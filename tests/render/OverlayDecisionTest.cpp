// tests/render/fixtures/overlays.xml declares overlays and also has a vec2
// "center": the document's overlays win, and only a host with overlays
// would get them.
#include "LinkedEffect.h"

#include <gtest/gtest.h>

#include <string>

using namespace vitrel;

namespace {

TEST(OverlayDecisionTest, DocumentOverlaysAreConsideredBeforeTheCentreParameter)
{
    for (const bool supportsOverlays : {true, false}) {
        SCOPED_TRACE(supportsOverlays);
        vitrel::host::HostConfig config;
        config.supportsOverlays = supportsOverlays;
        vitrel_test::LinkedEffect linked(config);
        const std::string line = "[INFO] GenericEffectFactory::describe for 'Overlays Fixture': hasXmlOverlays=1, "
                                 "hasCenterParam=0, supportsOverlays=" +
                                 std::string(supportsOverlays ? "1" : "0");
        EXPECT_TRUE(vitrel_test::hasLineStartingWith(vitrel_test::logOf("vitrel_fixture_overlays"), line));
    }
}

}  // namespace
