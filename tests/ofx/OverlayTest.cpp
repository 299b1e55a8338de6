// The sample's overlay through the support layer: Draw Suite calls recorded
// one by one, pen and key events editing a parameter, and hosts that draw
// without the Draw Suite or offer no overlays.

#include <gtest/gtest.h>

#include "SampleSession.h"
#include "host/Interact.h"
#include "host/Overlay.h"
#include "host/ParamSet.h"
#include "ofx/api/ofx_keysyms.h"

namespace vitrel {
namespace ofxtest {
namespace {

using host::DrawCall;
using Function = host::DrawCall::Function;

bool sameColour(const OfxRGBAColourF& a, const OfxRGBAColourF& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(OverlayTest, DrawIsRecordedCallByCall)
{
    SampleSession session;
    host::EffectInstance& instance = session.instance();
    host::Overlay* overlay = instance.overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->usesDrawSuite());

    host::OverlayView view;
    view.pixelScale = {2.0, 0.5};
    ASSERT_EQ(overlay->draw(view), kOfxStatOK);
    const std::vector<DrawCall>& calls = overlay->drawCalls();
    ASSERT_EQ(calls.size(), 6u);
    // The crosshair's arms are 10 screen pixels long: 20 x 5 canonical units here; the centre defaults to (50, 40).
    EXPECT_EQ(calls[0].function, Function::SetColour);
    EXPECT_TRUE(sameColour(calls[0].colour, {1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(calls[1].function, Function::SetLineWidth);
    EXPECT_EQ(calls[1].lineWidth, 2.0f);
    EXPECT_EQ(calls[2].function, Function::SetLineStipple);
    EXPECT_EQ(calls[2].stipple, kOfxDrawLineStipplePatternSolid);
    EXPECT_EQ(calls[3].function, Function::Draw);
    EXPECT_EQ(calls[3].primitive, kOfxDrawPrimitiveLines);
    const OfxPointD cross[] = {{30, 40}, {70, 40}, {50, 35}, {50, 45}};
    ASSERT_EQ(calls[3].points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[3].points[i].x, cross[i].x) << i;
        EXPECT_EQ(calls[3].points[i].y, cross[i].y) << i;
    }
    EXPECT_EQ(calls[4].function, Function::Draw);
    EXPECT_EQ(calls[4].primitive, kOfxDrawPrimitiveEllipse);
    ASSERT_EQ(calls[4].points.size(), 2u);
    EXPECT_EQ(calls[4].points[0].x, 40.0);
    EXPECT_EQ(calls[4].points[1].y, 42.5);
    EXPECT_EQ(calls[5].function, Function::DrawText);
    EXPECT_EQ(calls[5].text, "center");
    EXPECT_EQ(calls[5].alignment, kOfxDrawTextAlignmentLeft | kOfxDrawTextAlignmentBottom);
    ASSERT_EQ(calls[5].points.size(), 1u);
    EXPECT_EQ(calls[5].points[0].x, 70.0);
    EXPECT_EQ(calls[5].points[0].y, 45.0);
    for (const DrawCall& call : calls) EXPECT_EQ(call.status, kOfxStatOK);
}

TEST(OverlayTest, PenDragAndKeyEditTheCentreInOneEditBlock)
{
    SampleSession session;
    host::EffectInstance& instance = session.instance();
    host::Overlay* overlay = instance.overlay();
    ASSERT_NE(overlay, nullptr);
    const int redraws = overlay->interact().redrawRequests;

    EXPECT_EQ(overlay->penDown({200.0, 200.0}), kOfxStatReplyDefault) << "a press away from the crosshair is not used";
    EXPECT_EQ(overlay->penMotion({210.0, 200.0}), kOfxStatReplyDefault);
    ASSERT_EQ(overlay->penDown({52.0, 41.0}), kOfxStatOK);
    ASSERT_EQ(overlay->draw(), kOfxStatOK);
    EXPECT_TRUE(sameColour(overlay->drawCalls().at(0).colour, {0.0f, 1.0f, 0.0f, 1.0f})) << "green while dragging";
    EXPECT_EQ(overlay->penMotion({60.0, 45.0}), kOfxStatOK);
    EXPECT_EQ(instance.value("center"), host::ParamValue::of({60.0, 45.0}));
    EXPECT_EQ(overlay->penUp({61.0, 46.0}), kOfxStatOK);
    EXPECT_EQ(instance.value("center"), host::ParamValue::of({61.0, 46.0}));
    EXPECT_EQ(instance.params().editLabels, std::vector<std::string>{"Move center"});
    EXPECT_EQ(instance.params().editDepth, 0);
    EXPECT_GT(overlay->interact().redrawRequests, redraws);

    EXPECT_EQ(overlay->keyDown(kOfxKey_a, "a"), kOfxStatReplyDefault);
    EXPECT_EQ(overlay->keyDown(kOfxKey_Home, ""), kOfxStatOK);
    EXPECT_EQ(instance.value("center"), host::ParamValue::of({0.0, 0.0}));

    // Losing focus in the middle of a drag closes its edit block.
    ASSERT_EQ(overlay->penDown({0.0, 0.0}), kOfxStatOK);
    EXPECT_EQ(instance.params().editDepth, 1);
    EXPECT_EQ(overlay->loseFocus(), kOfxStatOK);
    EXPECT_EQ(instance.params().editDepth, 0);
    EXPECT_TRUE(session.host().violations().empty()) << session.host().violations().front();
}

// A host without the Draw Suite, and one that has it but predates overlays
// drawn with it, both call the overlay registered for OpenGL drawing: its
// draw gets no context and is answered as not handled before the overlay's
// own code runs (it would throw here).
TEST(OverlayTest, HostsWithoutADrawContextGetAnOverlayThatDrawsNothing)
{
    host::HostConfig noDrawSuite;
    noDrawSuite.omittedSuites.insert(host::OptionalSuite::Draw);
    host::HostConfig noDrawOverlays;
    noDrawOverlays.unknownProperties = {kOfxImageEffectPluginPropOverlayInteractV2};
    for (const host::HostConfig& config : {noDrawSuite, noDrawOverlays}) {
        SampleSession session(config);
        host::EffectInstance& instance = session.instance();
        host::Overlay* overlay = instance.overlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->usesDrawSuite());
        {
            InjectedFailure failure("draw:runtime");
            EXPECT_EQ(overlay->draw(), kOfxStatReplyDefault);
        }
        EXPECT_TRUE(overlay->drawCalls().empty());
        // Pen editing does not need the Draw Suite.
        EXPECT_EQ(overlay->penDown({50.0, 40.0}), kOfxStatOK);
        EXPECT_EQ(overlay->penUp({1.0, 2.0}), kOfxStatOK);
        EXPECT_EQ(instance.value("center"), host::ParamValue::of({1.0, 2.0}));
    }
}

TEST(OverlayTest, HostWithoutOverlaysIsOfferedNone)
{
    host::HostConfig config;
    config.supportsOverlays = false;
    SampleSession session(config);
    EXPECT_FALSE(session.plugin().descriptor().props().find("OfxImageEffectPluginPropOverlayInteractV2")->setByPlugin);
    EXPECT_EQ(session.instance().overlay(), nullptr);
}

}  // namespace
}  // namespace ofxtest
}  // namespace vitrel
