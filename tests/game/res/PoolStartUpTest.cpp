/*
 * Boots the whole game and checks that start-up leaves the four pools under the GameBase object,
 * and that a spawn without a template gives null and an error while the game keeps running.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/core/GameBase.h"
#include "src/res/PoolManager.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

class PoolStartUpTest : public kwtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        PoolManager::ResetInstance();
    }
    void TearDown() override {
        PoolManager::ResetInstance();
        GameTest::TearDown();
    }
};

TEST_F(PoolStartUpTest, ThePoolsLiveUnderTheRootAndAMissingTemplateHoldsNothingUp) {
    ASSERT_TRUE(BootToReady());
    auto* pm = PoolManager::Instance();
    kw::Transform* root = GameBase::Instance()->transform();
    for (auto* pool : {pm->MessageTip.get(), pm->FlyItem.get(), pm->MeritTip.get(), pm->Effect.get()}) {
        ASSERT_TRUE(pool);
        ASSERT_TRUE(pool->node);
        EXPECT_EQ(pool->node->parent(), root) << pool->node->gameObject()->name();
    }
    EXPECT_EQ(pm->Effect->Spawn("Effects/NoSuchEffect"), nullptr);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "生成对象为空Effects/NoSuchEffect"));
    // Runs on for a few frames, so that trouble which only shows in a later update comes before
    // the last check.
    Frames(3);
    EXPECT_TRUE(GameBase::Instance());
}

}  // namespace
}  // namespace kindwater
