/*
 * Checks how a merit count picks the current and the next title. The tests boot a battle, put
 * merits in resource 2 and call UpdateLevel, or go through StartBattle, then read CurrentMerit and
 * NextMerit. They run on the fixture's table, on the default table and on one that lacks the base
 * title.
 */
#include <gtest/gtest.h>

#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

class BattleTitleTest : public BattleFixture {};

TEST_F(BattleTitleTest, TitleAndNextOnBothChains) {
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    struct Case {
        int64_t merits;
        const char* current;
        const char* next;  // nullptr: end of the chain
    };
    const Case cases[] = {
        {0, "凡人", "信士"},       // the first row ahead in table order wins, not the nearest
        {399, "凡人", "信士"},
        {400, "善人", "信士"},     // a threshold reached exactly counts
        {1999, "善人", "信士"},
        {2000, "信士", nullptr},
        {9000000000LL, "信士", nullptr},
        {-1, "凡人", "恶人"},      // below zero: the downward chain, nearest row below is next
        {-100, "恶人", "罪人"},
        {-999, "恶人", "罪人"},
        {-1000, "罪人", nullptr},
        {-9000000000LL, "罪人", nullptr},
    };
    // One battle runs through the cases without a reset, so NextMerit has to be cleared when a
    // chain ends: 1999 leaves "信士" there and 2000 must turn it to null.
    for (const Case& c : cases) {
        SetRes(2, c.merits);
        battle->UpdateLevel();
        ASSERT_NE(battle->CurrentMerit, nullptr) << c.merits;
        EXPECT_EQ(battle->CurrentMerit->ID, c.current) << c.merits;
        if (c.next) {
            ASSERT_NE(battle->NextMerit, nullptr) << c.merits;
            EXPECT_EQ(battle->NextMerit->ID, c.next) << c.merits;
        } else {
            EXPECT_EQ(battle->NextMerit, nullptr) << c.merits;
        }
    }
    // The last case left the current title at "罪人", so a cache that followed CurrentMerit would
    // fail here.
    ASSERT_NE(battle->CacheMerit, nullptr);
    EXPECT_EQ(battle->CacheMerit->ID, "凡人") << "the first title of the run is kept";
}

TEST_F(BattleTitleTest, ShippedTableStartsAtTheBaseTitleOnEitherSide) {
    // Done before Boot, so that the battle takes its titles from the default source and not from
    // the fixture's rows.
    ConfigManager::SetTextSource(nullptr);
    ConfigManager::Clear();
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    for (int64_t merits : {0, -1}) {
        SetRes(2, merits);
        battle->UpdateLevel();
        ASSERT_NE(battle->CurrentMerit, nullptr);
        EXPECT_EQ(battle->CurrentMerit->ID, "凡人") << merits;
        ASSERT_NE(battle->NextMerit, nullptr) << merits;
        // With 0 merits the next title must lie above zero and with -1 it must not, so a title
        // from the wrong chain fails one of the passes.
        EXPECT_EQ(battle->NextMerit->Merits > 0, merits >= 0) << merits;
    }
}

TEST_F(BattleTitleTest, WithoutTheBaseTitleTheGameDoesNotStart) {
    UseTitles("善人|T.1|D.1|400|10|20000|2\n");
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    battle->StartBattle();
    EXPECT_EQ(battle->CurrentMerit, nullptr);
    EXPECT_FALSE(battle->Started());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "凡人"));
    // Two hundred seconds are not needed: 120 frames give a battle that wrongly runs the chance to
    // write a save.
    Frames(120);
    EXPECT_TRUE(login->saves.empty());
}

}  // namespace
}  // namespace kindwater::test
