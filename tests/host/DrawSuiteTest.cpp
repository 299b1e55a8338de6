// The Draw Suite records every call of an overlay draw, answers bad
// arguments with kOfxStatErrValue and calls outside a draw with kOfxStatFailed.

#include <gtest/gtest.h>

#include <functional>

#include "SampleHost.h"
#include "host/DrawContext.h"

namespace vitrel {
namespace host {
namespace {

using testing::SampleHost;
using Fn = DrawCall::Function;

// Reduces the recorded calls to their function kinds so the whole order can be compared in one
// assertion.
std::vector<Fn> functionsOf(const std::vector<DrawCall>& calls)
{
    std::vector<Fn> functions;
    for (const DrawCall& call : calls) functions.push_back(call.function);
    return functions;
}

TEST(DrawSuite, TheSampleOverlayIsRecordedCallByCall)
{
    SampleHost sample;
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
    Overlay* overlay = instance.overlay();
    ASSERT_NE(overlay, nullptr);
    // Only an overlay drawing through the Draw Suite leaves recorded calls to inspect.
    ASSERT_TRUE(overlay->usesDrawSuite());

    OverlayView view;
    // The expected points follow from this scale: an arm of 10 scaled by 2 in x gives 50±20 (30
    // and 70), and scaled by 1 in y gives 40±10 (30 and 50).
    view.pixelScale = {2.0, 1.0};
    ASSERT_EQ(overlay->draw(view), kOfxStatOK);
    const std::vector<DrawCall>& calls = overlay->drawCalls();
    ASSERT_EQ(functionsOf(calls),
              (std::vector<Fn>{Fn::SetColour, Fn::SetLineWidth, Fn::SetLineStipple, Fn::Draw, Fn::Draw, Fn::DrawText}));
    // The streamed function name is built only when a call did not return kOfxStatOK.
    for (const DrawCall& call : calls) EXPECT_EQ(call.status, kOfxStatOK) << drawFunctionName(call.function);
    EXPECT_EQ(calls[0].colour.g, 1.0f);
    EXPECT_EQ(calls[1].lineWidth, 2.0f);
    EXPECT_EQ(calls[2].stipple, kOfxDrawLineStipplePatternSolid);
    // A crosshair around the centre (50, 40), its arms scaled by the pixel scale.
    EXPECT_EQ(calls[3].primitive, kOfxDrawPrimitiveLines);
    // Asserting the count first keeps the indexed reads below within the four points.
    ASSERT_EQ(calls[3].points.size(), 4u);
    EXPECT_DOUBLE_EQ(calls[3].points[0].x, 30.0);
    EXPECT_DOUBLE_EQ(calls[3].points[1].x, 70.0);
    EXPECT_DOUBLE_EQ(calls[3].points[2].y, 30.0);
    EXPECT_DOUBLE_EQ(calls[3].points[3].y, 50.0);
    EXPECT_EQ(calls[4].primitive, kOfxDrawPrimitiveEllipse);
    EXPECT_EQ(calls[4].points.size(), 2u);
    EXPECT_EQ(calls[5].text, "center");
    EXPECT_EQ(calls[5].alignment, kOfxDrawTextAlignmentLeft | kOfxDrawTextAlignmentBottom);

    // Dragging the centre: the interact sets the parameter, asks for redraws, and draws in the active colour.
    const int redraws = overlay->interact().redrawRequests;
    EXPECT_EQ(overlay->gainFocus(), kOfxStatOK);
    // The pen goes down on the centre, which the interact treats as a hit.
    EXPECT_EQ(overlay->penDown({50.0, 40.0}), kOfxStatOK);
    EXPECT_EQ(overlay->penMotion({60.0, 45.0}), kOfxStatOK);
    // A draw in the middle of the drag, whose first call must carry the active colour instead of
    // the idle one checked above.
    ASSERT_EQ(overlay->draw(), kOfxStatOK);
    EXPECT_EQ(overlay->drawCalls()[0].colour.r, 0.0f);
    EXPECT_EQ(overlay->penUp({61.0, 46.0}), kOfxStatOK);
    // The parameter ends at the pen-up point, not at the last motion point.
    EXPECT_EQ(instance.value("center"), ParamValue::of({61.0, 46.0}));
    EXPECT_GT(overlay->interact().redrawRequests, redraws);
    // A depth of 0 means every edit block opened during the drag was closed again.
    EXPECT_EQ(instance.params().editDepth, 0);
    // Far from the centre, the interact declines the pen, leaving the event to the host.
    EXPECT_EQ(overlay->penDown({500.0, 500.0}), kOfxStatReplyDefault) << "a miss is not handled";
    // The streamed front() is evaluated only when the expectation fails, that is, when the list is
    // not empty.
    EXPECT_TRUE(sample.host.violations().empty()) << sample.host.violations().front();
}

TEST(DrawSuite, InteractActionsComeBetweenTheEffectInstancesCreationAndDestruction)
{
    SampleHost sample;
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
    ASSERT_NE(instance.overlay(), nullptr);
    instance.overlay()->draw();
    sample.plugin.destroyInstance(instance);
    std::vector<std::string> sequence;
    // Keeps only instance creation and destruction plus every action aimed at the interact, in the
    // order the host logged them.
    for (const ActionRecord& record : sample.host.actions()) {
        if (record.action == kOfxActionCreateInstance || record.action == kOfxActionDestroyInstance ||
            record.target == "interact") {
            // The first eight characters are enough to tell "instance" from "interact".
            sequence.push_back(record.target.substr(0, 8) + " " + record.action);
        }
    }
    // The interact is described and created after its instance is created, and destroyed before
    // the instance is destroyed.
    EXPECT_EQ(sequence, (std::vector<std::string>{
                            "instance " + std::string(kOfxActionCreateInstance),
                            "interact " + std::string(kOfxActionDescribe),
                            "interact " + std::string(kOfxActionCreateInstance),
                            "interact " + std::string(kOfxInteractActionDraw),
                            "interact " + std::string(kOfxActionDestroyInstance),
                            "instance " + std::string(kOfxActionDestroyInstance),
                        }));
}

TEST(DrawSuite, BadArgumentsAreAnsweredAndStillRecorded)
{
    Host host;
    // A bare Host with no plug-in is enough, since each case calls the suite directly.
    const auto& d = *static_cast<const OfxDrawSuiteV1*>(host.fetchSuite(kOfxDrawSuite, 1));
    const OfxPointD three[3] = {{0, 0}, {1, 1}, {2, 0}};
    OfxRGBAColourF colour{};
    const struct {
        const char* what;
        std::function<OfxStatus(OfxDrawContextHandle)> call;
        OfxStatus expected;
    } cases[] = {
        {"lines with an odd count", [&](auto c) { return d.draw(c, kOfxDrawPrimitiveLines, three, 3); },
         kOfxStatErrValue},
        {"rectangle with three corners", [&](auto c) { return d.draw(c, kOfxDrawPrimitiveRectangle, three, 3); },
         kOfxStatErrValue},
        {"polygon with two points", [&](auto c) { return d.draw(c, kOfxDrawPrimitivePolygon, three, 2); },
         kOfxStatErrValue},
        {"unknown primitive", [&](auto c) { return d.draw(c, static_cast<OfxDrawPrimitive>(9), three, 2); },
         kOfxStatErrValue},
        {"null points", [&](auto c) { return d.draw(c, kOfxDrawPrimitiveLineStrip, nullptr, 2); }, kOfxStatErrValue},
        {"line loop", [&](auto c) { return d.draw(c, kOfxDrawPrimitiveLineLoop, three, 3); }, kOfxStatOK},
        {"unknown stipple", [&](auto c) { return d.setLineStipple(c, static_cast<OfxDrawLineStipplePattern>(5)); },
         kOfxStatErrValue},
        {"negative width", [&](auto c) { return d.setLineWidth(c, -1.0f); }, kOfxStatErrValue},
        {"unknown standard colour", [&](auto c) { return d.getColour(c, static_cast<OfxStandardColour>(7), &colour); },
         kOfxStatErrValue},
        {"text colour", [&](auto c) { return d.getColour(c, kOfxStandardColourOverlayText, &colour); }, kOfxStatOK},
        {"null colour", [&](auto c) { return d.setColour(c, nullptr); }, kOfxStatErrValue},
        {"null text", [&](auto c) { return d.drawText(c, nullptr, three, 0); }, kOfxStatErrValue},
        {"unknown alignment", [&](auto c) { return d.drawText(c, "x", three, 0x40); }, kOfxStatErrValue},
    };
    // A fresh context per case makes the call under test the only one recorded.
    for (const auto& c : cases) {
        DrawContext context;
        OfxStatus status = kOfxStatOK;
        // The call runs inside a draw action; outside one, the suite answers kOfxStatFailed.
        testing::inAction(host, nullptr, kOfxInteractActionDraw, [&]() { status = c.call(context.handle()); });
        EXPECT_EQ(status, c.expected) << c.what;
        // Rejected calls are still recorded, with the status they returned.
        ASSERT_EQ(context.calls().size(), 1u) << c.what;
        EXPECT_EQ(context.calls()[0].status, c.expected) << c.what;
    }

    // A context kept beyond its draw is dead: refused without being read.
    OfxDrawContextHandle stale;
    {
        // The context is destroyed at the end of this block, while its handle stays in stale.
        DrawContext context;
        stale = context.handle();
    }
    const size_t faults = host.violations().size();
    // Used during a later action, the dead handle is refused.
    testing::inAction(host, nullptr, kOfxInteractActionPenDown,
                      [&]() { EXPECT_EQ(d.setLineWidth(stale, 1.0f), kOfxStatFailed); });
    // Exactly one violation is recorded for the stale use.
    EXPECT_EQ(host.violations().size(), faults + 1);
}

}  // namespace
}  // namespace host
}  // namespace vitrel
