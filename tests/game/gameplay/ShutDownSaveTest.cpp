#include <gtest/gtest.h>

#include <filesystem>

#include "src/GameSetup.h"
#include "src/save/GameDataManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

class ShutDownSaveTest : public BattleFixture {};

TEST_F(ShutDownSaveTest, ClosingBeforeTheGameStartedWritesNothing) {
    ASSERT_NE(Boot(), nullptr);
    for (bool bySignal : {false, true}) ShutDownGame(bySignal);
    EXPECT_TRUE(login->saves.empty());
    EXPECT_FALSE(std::filesystem::exists(GameDataManager::SaveFilePath("save")));
}

// Window close and SIGINT/SIGTERM both end in ShutDownGame; the tick may be up to a second old.
class ShutDownAfterStartTest : public BattleFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ShutDownAfterStartTest, ClosingAStartedGameKeepsTheLastSecond) {
    const bool bySignal = GetParam();
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    battle->StartBattle();
    Frames(90);  // one tick, then half a second that only the close can keep
    ASSERT_EQ(login->saves.size(), 1u);
    SetRes(2, 4321);
    now = now.AddSeconds(0.5);
    ShutDownGame(bySignal);
    EXPECT_EQ(login->saves.size(), 2u);
    auto saved = SavedAccount();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->resources().at(2), 4321);
    EXPECT_EQ(saved->savetime(), NowMs());
}

INSTANTIATE_TEST_SUITE_P(CloseOrSignal, ShutDownAfterStartTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BySignal" : "ByClose"; });

}  // namespace
}  // namespace kindwater::test
