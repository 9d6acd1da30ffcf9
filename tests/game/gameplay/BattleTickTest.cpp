/*
 * Checks the battle's one-second tick: it counts buffs down, grows power to the cap and saves.
 * Some tests call Tick directly for an exact count, others pass frame time and watch how the
 * battle gathers it. The recording login holder shows what the account held at the moment of each
 * save.
 */
#include <gtest/gtest.h>

#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

class BattleTickTest : public BattleFixture {
protected:
    // Started at the base title (5 a second, cap 10 000) with no time away.
    Battle* Start(int64_t power) {
        // The resources and save time are set before StartBattle, so no time away is credited and
        // power starts at the given value.
        Battle* battle = Boot();
        if (!battle) return nullptr;
        SetRes(1, power);
        SetRes(2, 0);
        GameBase::Instance()->Account->set_savetime(NowMs());
        battle->StartBattle();
        return battle;
    }
    std::shared_ptr<Buff> AddBuff(Battle& battle, const std::string& id, int32_t time) {
        auto buff = std::make_shared<Buff>();
        buff->Id = id;
        buff->Time = time;
        battle.Buffs.push_back(buff);
        return buff;
    }
};

TEST_F(BattleTickTest, OneTickCountsBuffsDownGrowsPowerAndSaves) {
    Battle* battle = Start(100);
    ASSERT_NE(battle, nullptr);
    auto& account = *GameBase::Instance()->Account;
    // Two expiring buffs side by side: the walk must not skip the one that moves up.
    AddBuff(*battle, "A", 3);
    AddBuff(*battle, "B", 1);
    AddBuff(*battle, "C", 1);
    AddBuff(*battle, "D", 5);
    (*account.mutable_buffs())["B"] = 1;
    (*account.mutable_buffs())["C"] = 1;
    const int64_t startedAt = account.savetime();
    // The clock is frozen, so it is moved by hand; otherwise the new save time would equal the old
    // one.
    now = now.AddSeconds(1);

    battle->Tick();

    EXPECT_NE(account.savetime(), startedAt);
    ASSERT_EQ(battle->Buffs.size(), 2u);
    EXPECT_EQ(battle->Buffs[0]->Id, "A");
    EXPECT_EQ(battle->Buffs[1]->Id, "D");
    ASSERT_EQ(login->saves.size(), 1u);
    const auto& seen = login->saves[0];
    // The account's buff map must be up to date before the save: A and D one second lower, B and C
    // gone.
    EXPECT_EQ(seen.buffs, (std::map<std::string, int32_t>{{"A", 2}, {"D", 4}}));
    EXPECT_EQ(seen.saveTime, NowMs());
    EXPECT_EQ(seen.power, 105);

    auto saved = SavedAccount();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->resources().at(1), 105);
    EXPECT_EQ(saved->savetime(), NowMs());
    EXPECT_FALSE(saved->buffs().contains("B")) << "an expired buff does not come back after a restart";
    EXPECT_EQ(saved->buffs().at("D"), 4);
}

TEST_F(BattleTickTest, PowerGrowsByTheRateAndFallsBackToTheCap) {
    Battle* battle = Start(9998);
    ASSERT_NE(battle, nullptr);
    battle->Tick();
    // 9998 + 5 would be 10 003, so the cap cuts it.
    EXPECT_EQ(Power(), 10000);
    SetRes(1, 15000);  // a chest event may push the stock over the cap
    battle->Tick();
    EXPECT_EQ(Power(), 10000);
}

TEST_F(BattleTickTest, AtMostOneTickPerFrameOnceASecondHasGathered) {
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    Frames(3, 1.f);
    EXPECT_TRUE(login->saves.empty()) << "no tick before the game is started";

    SetRes(1, 0);
    GameBase::Instance()->Account->set_savetime(NowMs());
    battle->StartBattle();
    // The three seconds before the start were not gathered: 2.5 s give one tick and leave 1.5, not
    // 4.5.
    Frames(1, 2.5f);
    EXPECT_EQ(login->saves.size(), 1u);
    EXPECT_NEAR(battle->cacheTime, 1.5f, 1e-4f);
    Frames(1, 1.f / 60.f);
    EXPECT_EQ(login->saves.size(), 2u) << "the carried second ticks in the next frame";
    EXPECT_NEAR(battle->cacheTime, 0.5f + 1.f / 60.f, 1e-4f);
    Frames(1, 1.f / 60.f);
    EXPECT_EQ(login->saves.size(), 2u);
    // Two ticks at 5 each; the two and a half seconds of frame time did not count as three.
    EXPECT_EQ(Power(), 10);

    // Sixty frames of 1/60 s make one second: one more tick.
    Frames(58, 1.f / 60.f);
    // About 0.53 s were carried, and 58 frames add 0.97 s, making 1.5 s: enough for one tick and
    // no second.
    EXPECT_EQ(login->saves.size(), 3u);
}

}  // namespace
}  // namespace kindwater::test
