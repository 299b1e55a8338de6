// tests/render/fixtures/identity_no_inputs.xml: a condition that holds
// ("amount" 0.3 lessEqual 1) on an effect without inputs.
#include "LinkedEffect.h"

#include <gtest/gtest.h>

namespace {

TEST(IdentityWithoutInputsTest, HoldingConditionWithoutAnInputStillRenders)
{
    vitrel_test::LinkedEffect linked;
    vitrel::host::EffectInstance& instance = linked.createInstance();
    EXPECT_EQ(instance.isIdentity(vitrel::host::RenderRequest()).status, kOfxStatReplyDefault);
    EXPECT_TRUE(linked.host.violations().empty());
}

}  // namespace
