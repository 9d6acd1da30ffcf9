// What a roll or a release granted is the player's from the moment it is granted: a save taken
// while its icons fly already holds the creatures (in their bag stack) and the merits, and the
// icons landing afterwards count nothing twice.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/Bag.h"
#include "src/gameplay/ChestOpen.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

// A frog is worth 50 of a budget and 7 merits everywhere, a crab -3 (it does harm anywhere);
// the catch event brings frogs.
constexpr const char* kItems =
    "frog|1|frog|Items/tadpole|Item.Tadpole|Item.Tadpole.Desc|7,7,7,7,7,7|50\n"
    "crab|1|crab|Items/crucian|Item.Crucian|Item.Crucian.Desc|-3,-3,-3,-3,-3,-3|50\n";
constexpr const char* kEvents = "catch|10|3|0|Event.Fishing|frog\n";
constexpr int kBudget = 1000;
constexpr int kRolled = kBudget / 50;

class InFlightSaveTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        kw::Screen::SetSize(1080, 1920);
        UseTables({{"ItemCfg", kItems}, {"EventCfg", kEvents}});
    }

    MainUI* Enter(int frogs, const std::string& id = "frog") {
        Battle* battle = Boot();
        if (!battle) return nullptr;
        RpcData::Account& account = *GameBase::Instance()->Account;
        account.set_first(false);
        account.set_savetime(NowMs());
        if (frogs > 0) {
            RpcData::Item* item = account.add_items();
            item->set_id(id);
            item->set_uid(77);
            item->set_num(frogs);
        }
        battle->StartBattle();
        for (int i = 0; i < 600 && !UIManager::GetUI<MainUI>(); ++i) Frames(1, 1.f / 64.f);
        Frames(10, 1.f / 64.f);
        return UIManager::GetUI<MainUI>();
    }
    // Frames of 1/64 s until the condition holds (or 10 s have gone).
    template <class F>
    void Until(F done) {
        for (int i = 0; i < 640 && !done(); ++i) Frames(1, 1.f / 64.f);
    }
    static int Frogs(const RpcData::Account& a) {
        int n = 0;
        for (const RpcData::Item& item : a.items())
            if (item.id() == "frog") n += item.num();
        return n;
    }
    static int Stacks(const RpcData::Account& a) { return a.items_size(); }
    static int64_t Merits(const RpcData::Account& a) {
        auto it = a.resources().find(Battle::ResType_merits);
        return it == a.resources().end() ? 0 : it->second;
    }
    RpcData::Account& Live() { return *GameBase::Instance()->Account; }
    std::unique_ptr<RpcData::Account> SaveNow() {
        login->Save();
        return SavedAccount();
    }
};

// Frogs in the bag before the roll: none (the roll makes the stack) or a few (it joins them).
class InFlightRollTest : public InFlightSaveTest, public ::testing::WithParamInterface<int> {};

TEST_P(InFlightRollTest, ASaveWhileARollsIconsFlyHoldsTheWholeStack) {
    const int before = GetParam();
    MainUI* main = Enter(before);
    ASSERT_NE(main, nullptr);
    main->GetChests().AddEvent("catch", kBudget);

    // Saved before the first icon has landed, and again with some landed.
    Frames(2, 1.f / 64.f);
    ASSERT_EQ(Frogs(Live()), before) << "no icon has landed yet";
    auto early = SaveNow();
    ASSERT_TRUE(early);
    EXPECT_EQ(Frogs(*early), before + kRolled);
    EXPECT_EQ(Stacks(*early), 1) << "the flying frogs are saved in the one frog stack";

    Until([&] { return Frogs(Live()) > before; });
    ASSERT_LT(Frogs(Live()), before + kRolled) << "caught mid-flight";
    auto mid = SaveNow();
    EXPECT_EQ(Frogs(*mid), before + kRolled);
    EXPECT_EQ(Stacks(*mid), 1);
    EXPECT_EQ(mid->items(0).uid(), Live().items(0).uid()) << "the save's stack is the one the icons land on";

    // Every icon landed: counted once, live and saved.
    Until([&] { return !main->GetChests().Flying().HoldsItems(); });
    EXPECT_EQ(Frogs(Live()), before + kRolled);
    auto after = SaveNow();
    EXPECT_EQ(Frogs(*after), before + kRolled);
    EXPECT_EQ(Stacks(*after), 1);
}

INSTANTIATE_TEST_SUITE_P(FrogsBefore, InFlightRollTest, ::testing::Values(0, 4));

// A stack released for merits, and one whose release does harm.
struct Release {
    const char* id;
    int32_t merit;
};
class InFlightReleaseTest : public InFlightSaveTest, public ::testing::WithParamInterface<Release> {};

TEST_P(InFlightReleaseTest, ASaveWhileAReleasesIconsFallHoldsEveryMerit) {
    constexpr int kStack = 10;
    const Release r = GetParam();
    MainUI* main = Enter(kStack, r.id);
    ASSERT_NE(main, nullptr);
    main->ChangeMap(ConfigManager::GetConfigList<MapCfg>().front()->ID);
    const int64_t merits = Merits(Live());
    const int64_t granted = static_cast<int64_t>(r.merit) * kStack;
    const auto statistic = [&](const RpcData::Account& a) { return r.merit > 0 ? a.meritearned() : -a.meritlost(); };
    const int64_t counted = statistic(Live());

    // The whole stack let go on the water, as the pointer's release does.
    RpcData::Item& item = *Live().mutable_items(0);
    item.set_num(0);
    main->GetBag().DropItem(main->FlyNode()->position(), item, kStack);
    Frames(2, 1.f / 64.f);
    ASSERT_EQ(Merits(Live()), merits) << "no tip has landed yet";
    auto early = SaveNow();
    EXPECT_EQ(Merits(*early), merits + granted);
    EXPECT_EQ(statistic(*early), counted + granted) << "the statistics count them too";
    EXPECT_EQ(Stacks(*early), 0) << "the released creatures are gone from the bag";

    Until([&] { return Merits(Live()) != merits; });
    ASSERT_NE(Merits(Live()), merits + granted) << "caught mid-fall";
    EXPECT_EQ(Merits(*SaveNow()), merits + granted);

    Until([&] { return !main->GetBag().Flying().HoldsItems(); });
    EXPECT_EQ(Merits(Live()), merits + granted);
    auto after = SaveNow();
    EXPECT_EQ(Merits(*after), merits + granted);
    EXPECT_EQ(statistic(*after), counted + granted);
}

INSTANTIATE_TEST_SUITE_P(Stacks, InFlightReleaseTest, ::testing::Values(Release{"frog", 7}, Release{"crab", -3}),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace kindwater::test
