// Identity conditions of tests/render/fixtures/identity.xml, in order:
// amount "between" 0 (an unknown operator), amount greaterThan 0.5, mode
// equal 1. Inputs: Source, then the optional Backdrop.
#include "LinkedEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vitrel;

namespace {

using vitrel::host::ParamValue;
using vitrel_test::containsInOrder;
using vitrel_test::hasLineStartingWith;
using vitrel_test::logOf;

const std::string kEffect = "Identity Fixture";

// A host that refuses one of the document's clips gets the fixed clips
// Source, Output and mask instead; the instance fetches what exists, logs
// the input it cannot find and goes on.
TEST(IdentityTest, InstanceOnTheFallbackClipsFetchesWhatExists)
{
    vitrel::host::HostConfig config;
    config.refuseClipDefine = {"Backdrop"};
    vitrel_test::LinkedEffect linked(config);
    const vitrel::host::Effect* descriptor = linked.plugin.contextDescriptor(kOfxImageEffectContextFilter);
    ASSERT_NE(descriptor, nullptr);
    ASSERT_NE(descriptor->clip("mask"), nullptr);

    linked.plugin.destroyInstance(linked.createInstance());
    EXPECT_TRUE(containsInOrder(logOf(kEffect), {
                                                    "[ERROR] Failed to fetch clip Backdrop: ",
                                                    "[DEBUG] GenericEffect constructor completed: 2 clips fetched",
                                                }));
}

struct IdentityCase {
    double amount;
    int mode;
    bool identity;
};

// Each case sets the values on a fresh instance and asks at once: the very
// first is-identity call must compare the real values, not defaults.
TEST(IdentityTest, AnyHoldingConditionPassesTheFirstInputThroughFromTheFirstCall)
{
    const std::vector<IdentityCase> cases = {
        {0.3, 0, false},  // nothing holds; the unknown operator is false
        {0.7, 0, true},   // first condition false, second true
        {0.5, 0, false},  // greaterThan is strict
        {0.3, 1, true},   // choice equality: the second option selected
        {0.3, 2, false},
    };
    vitrel_test::LinkedEffect linked;
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount) + ", mode " + std::to_string(c.mode));
        vitrel::host::EffectInstance& instance = linked.createInstance();
        instance.setValue("amount", ParamValue::of({c.amount}));
        instance.setValue("mode", ParamValue::of({static_cast<double>(c.mode)}));

        vitrel::host::RenderRequest request;
        request.time = 3.0;
        const vitrel::host::IdentityResult result = instance.isIdentity(request);
        if (c.identity) {
            EXPECT_EQ(result.status, kOfxStatOK);
            EXPECT_EQ(result.clip, "Source");
            EXPECT_EQ(result.time, 3.0);
        } else {
            EXPECT_EQ(result.status, kOfxStatReplyDefault);
        }
        // Every instance starts a fresh log file.
        const std::vector<std::string> log = logOf(kEffect);
        EXPECT_TRUE(hasLineStartingWith(log, "[DEBUG] WARNING: Unknown identity operator: between"));
        EXPECT_EQ(hasLineStartingWith(log, "[DEBUG] Identity condition met"), c.identity);
        EXPECT_FALSE(hasLineStartingWith(log, "[ERROR] Parameter amount not found"));
        linked.plugin.destroyInstance(instance);
    }
    EXPECT_TRUE(linked.host.violations().empty());
}

}  // namespace
