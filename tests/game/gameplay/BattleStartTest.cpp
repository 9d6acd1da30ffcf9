/*
 * Checks what StartBattle does with a loaded account: it credits power for the time since the last
 * save, bounded by the title's cap, and then leads through the load scene to the main window.
 * Stored power, merits and save time are set on the account beforehand, because the credit is
 * worked out from them during the call. Scene changes need frames to run, while the credit can be
 * read at once.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/SceneManager.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

class BattleStartTest : public BattleFixture {};

// The base title earns 5 a second up to 10 000.
TEST_F(BattleStartTest, OfflineCreditForWholeSecondsAwayUpToTheCap) {
    struct Case {
        int64_t stored;
        int64_t awayMs;
        int64_t expected;
    };
    // A minute gives 60 × 5 = 300, so 2000 becomes 2300. An hour would give 18 000 and stops at
    // the cap. The cap applies even when no time is credited, as the last row shows.
    const Case cases[] = {
        {2000, 3600 * 1000, 10000},
        {2000, 60 * 1000, 2300},
        {2000, 60 * 1000 + 999, 2300},  // whole seconds only
        {2000, 999, 2000},
        {2000, 0, 2000},
        {2000, -60 * 1000, 2000},        // clock set back: nothing credited, nothing taken
        {2000, -3600 * 1000, 2000},
        {12000, 10 * 1000, 10000},       // a stock above the cap falls to it
        {12000, -10 * 1000, 10000},
    };
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    // No frame runs between the cases, so each start only credits; the scene load waits.
    for (const Case& c : cases) {
        // Two cases log the same 60 seconds, so a line left from the one before would satisfy the
        // check.
        log().Clear();
        SetRes(1, c.stored);
        SetRes(2, 0);
        GameBase::Instance()->Account->set_savetime(NowMs() - c.awayMs);
        battle->StartBattle();
        EXPECT_EQ(Power(), c.expected) << c.stored << " after " << c.awayMs << " ms";
        EXPECT_TRUE(battle->Started());
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "累计时间" + std::to_string(c.awayMs / 1000)));
    }
}

TEST_F(BattleStartTest, ADamagedSaveTimeNeitherOverflowsNorLowersPower) {
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    for (int64_t saveTime : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        SetRes(1, 2000);
        GameBase::Instance()->Account->set_savetime(saveTime);
        battle->StartBattle();
        // The smallest save time counts as a very long absence and fills power to the cap. The
        // largest lies in the future, like a clock set back, and credits nothing.
        EXPECT_EQ(Power(), saveTime < 0 ? 10000 : 2000) << saveTime;
    }
}

TEST_F(BattleStartTest, TheRateAndCapAreThoseOfTheTitleFromTheMerits) {
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    SetRes(1, 0);
    SetRes(2, 400);  // 善人: 10 a second, cap 20 000
    // 100 s at 10 a second give 1000; the base title's rate would give 500.
    GameBase::Instance()->Account->set_savetime(NowMs() - 100 * 1000);
    battle->StartBattle();
    EXPECT_EQ(battle->CurrentMerit->ID, "善人");
    EXPECT_EQ(Power(), 1000);
}

TEST_F(BattleStartTest, EntersMainThroughTheLoadSceneAndOpensTheMainWindow) {
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    // Each scene as it loads, and whether the main window was open by then.
    std::vector<std::pair<std::string, bool>> scenes;
    // The hook refers to a local of this test; the fixture's TearDown clears it.
    kw::SceneManager::OnSceneLoaded() = [&](kw::Scene* s) {
        scenes.emplace_back(s->name(), UIManager::CheckUI<MainUI>());
    };
    battle->StartBattle();
    EXPECT_FALSE(UIManager::CheckUI<MainUI>());
    Frames(120);
    EXPECT_EQ(scenes, (std::vector<std::pair<std::string, bool>>{{"Load", false}, {"Main", false}}));
    MainUI* main = UIManager::GetUI<MainUI>();
    ASSERT_NE(main, nullptr) << "the window opens once Main has loaded";
    EXPECT_EQ(Battle::Instance(), battle) << "the economy lives on the root and survives the loads";
    EXPECT_FALSE(login->saves.empty()) << "the tick ran while the scenes changed";
}

TEST_F(BattleStartTest, StartBattleBeforeTheAccountExistsIsRefused) {
    // Boot is not used here because it would go on until the account exists.
    ASSERT_TRUE(kw::SceneManager::LoadScene("Start"));
    Frames(1);
    Battle* battle = Battle::Instance();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(GameBase::Instance()->Account, nullptr);
    battle->StartBattle();
    EXPECT_FALSE(battle->Started());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "StartBattle"));
}

}  // namespace
}  // namespace kindwater::test
