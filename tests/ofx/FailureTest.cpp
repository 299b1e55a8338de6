// Exceptions thrown in the plug-in's code reach the host as failed
// statuses, whatever their type and whichever action threw, and leave the
// host able to go on.

#include <gtest/gtest.h>

#include <functional>

#include "SampleSession.h"
#include "host/HostError.h"
#include "host/Overlay.h"

namespace vitrel {
namespace ofxtest {
namespace {

struct Thrown {
    const char* kind;
    OfxStatus status;
};

// How each kind of exception is reported.
const Thrown kKinds[] = {
    {"runtime", kOfxStatFailed},             // std::runtime_error
    {"badalloc", kOfxStatErrMemory},         // std::bad_alloc
    {"other", kOfxStatFailed},               // not derived from std::exception
    {"suite1002", kOfxStatGPURenderFailed},  // an explicit status
    {"suite0", kOfxStatFailed},              // "OK" thrown as a failure is still a failure
};

// Runs one instance action on a fresh, connected instance and returns its status.
using Action = std::function<OfxStatus(host::EffectInstance&)>;

struct ActionCase {
    const char* point;
    Action run;
};

OfxStatus render(host::EffectInstance& instance)
{
    return instance.render(host::RenderRequest()).status;
}

const ActionCase kActions[] = {
    {"render", render},
    {"process", render},  // inside the processor, on the host's worker threads
    {"isIdentity", render},
    {"changedParam", [](host::EffectInstance& i) { return i.pressButton("bump"); }},
    {"draw", [](host::EffectInstance& i) { return i.overlay()->draw(); }},
    {"penDown",
     [](host::EffectInstance& i) {
         return i.overlay()->penDown({50.0, 40.0});
     }},
    {"keyDown", [](host::EffectInstance& i) { return i.overlay()->keyDown(0xFF50, ""); }},
};

TEST(FailureTest, ExceptionsInInstanceActionsBecomeStatuses)
{
    SampleSession session;
    host::EffectInstance& instance = session.instance();
    connectImages(instance, {0, 0, 4, 4});
    ASSERT_NE(instance.overlay(), nullptr);
    for (const ActionCase& action : kActions) {
        for (const Thrown& thrown : kKinds) {
            SCOPED_TRACE(std::string(action.point) + ":" + thrown.kind);
            InjectedFailure failure(std::string(action.point) + ":" + thrown.kind);
            EXPECT_EQ(action.run(instance), thrown.status);
        }
        // The instance still works afterwards.
        EXPECT_EQ(action.run(instance), kOfxStatOK) << action.point;
    }
}

TEST(FailureTest, ExceptionsInDescriptionAndCreationBecomeStatuses)
{
    for (const char* point : {"load", "describe", "describeInContext", "createInstance"}) {
        for (const Thrown& thrown : kKinds) {
            SCOPED_TRACE(std::string(point) + ":" + thrown.kind);
            SampleSession session;
            InjectedFailure failure(std::string(point) + ":" + thrown.kind);
            try {
                session.instance();
                ADD_FAILURE() << "the host accepted a plug-in that failed";
            } catch (const host::ActionError& e) {
                EXPECT_EQ(e.status(), thrown.status) << e.what();
            }
        }
    }
}

// The overlay's descriptor is made inside its entry point, on the first
// interact action: a failure there fails that action and the host goes on
// without the overlay.
TEST(FailureTest, OverlayDescriptorThatThrowsLeavesTheEffectWithoutOverlay)
{
    for (const Thrown& thrown : kKinds) {
        SCOPED_TRACE(thrown.kind);
        SampleSession session;
        host::EffectInstance& instance = session.instance();
        InjectedFailure failure(std::string("overlayDescriptor:") + thrown.kind);
        EXPECT_EQ(instance.overlay(), nullptr);
        const std::vector<host::ActionRecord> actions = session.host().actions();
        ASSERT_FALSE(actions.empty());
        EXPECT_EQ(actions.back().target, "interact");
        EXPECT_EQ(actions.back().action, kOfxActionDescribe);
        EXPECT_EQ(actions.back().status, thrown.status);
    }
}

TEST(FailureTest, ExceptionInUnloadIsReportedAndTheBinaryStillCloses)
{
    SampleSession session;
    host::Plugin& plugin = session.plugin();
    InjectedFailure failure("unload:runtime");
    session.host().unloadPlugin(plugin);
    const std::vector<host::ActionRecord> actions = session.host().actions();
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.back().action, kOfxActionUnload);
    EXPECT_EQ(actions.back().status, kOfxStatFailed);
}

// The entry points run before any action, called from C: a failure while
// they gather the factories leaves the binary without plug-ins.
TEST(FailureTest, ProgramWithoutFactoriesOffersNoPlugins)
{
    for (const char* failurePoint : {"getPluginIDs:runtime", "getPluginIDs:null", "getID:runtime", "getID:badalloc"}) {
        SCOPED_TRACE(failurePoint);
        InjectedFailure failure(failurePoint);
        SampleSession session;
        EXPECT_TRUE(session.binary().plugins().empty());
    }
}

}  // namespace
}  // namespace ofxtest
}  // namespace vitrel
