/*
 * Checks chests from the price to the item in the bag. StackSize and PickWeighted are tried alone
 * with fixed numbers, so no chance is involved. The other tests open the main window on its chest
 * view with small tables of their own, then buy a chest or feed an event to the log with AddEvent.
 * An event writes its line at once, but items reach the account only when their icons land, so the
 * tests let frames pass before they count the bag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/i18n/Localization.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/EventCfg.h"
#include "src/config/ItemCfg.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/ChestOpen.h"
#include "src/gameplay/MainUI.h"
#include "src/msg/MsgData.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/MainUIFixture.h"

namespace kindwater::test {
namespace {

// The stack is the budget divided by the item's value, rounded, then held between 1 and the limit.
// 750 over 300 is 2.5 and goes to 2, while 1050 over 300 is 3.5 and goes to 4. 100 over 300 rounds
// to 0 and is raised to 1. A value of 0 yields the limit.
TEST(ChestStackTest, BudgetOverItemValueRoundsHalfToEvenAndIsCapped) {
    struct Case {
        int32_t cost, itemCost, limit, want;
    };
    const Case cases[] = {
        {1000, 300, 300, 3},      // 3.333
        {450, 300, 300, 2},       // 1.5 to the even neighbour
        {750, 300, 300, 2},       // 2.5 to the even neighbour
        {1050, 300, 300, 4},      // 3.5
        {100, 300, 300, 1},       // 0.333 is 0 items, then 1
        {1000000, 1, 200, 200},   // the drawn limit wins
        {1000000, 1, 399, 399},
        {500, 0, 250, 250},       // a worthless item does not divide by zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChestOpen::StackSize(c.cost, c.itemCost, c.limit), c.want) << c.cost << "/" << c.itemCost;
}

// The weights add up to 10, so remainders run from 0 to 9. A pair wins if its weight is at least
// what is left, otherwise the weight is taken off. At 5 the first pair still wins; at 6 it leaves
// 1, the weightless pair cannot reach that, and the last one wins. The first pair therefore gets 6
// of the 10 remainders and the last gets 4.
TEST(ChestWeightTest, FirstPairWhoseWeightReachesTheRemainderWins) {
    EventCfg a, zero, c;
    const std::vector<std::pair<const EventCfg*, int32_t>> pairs = {{&a, 5}, {&zero, 0}, {&c, 5}};
    for (int r = 0; r <= 5; ++r) EXPECT_EQ(ChestOpen::PickWeighted(pairs, r), &a) << r;
    for (int r = 6; r <= 9; ++r) EXPECT_EQ(ChestOpen::PickWeighted(pairs, r), &c) << r;
    // Listed first, a weightless event takes r = 0 only.
    const std::vector<std::pair<const EventCfg*, int32_t>> zeroFirst = {{&zero, 0}, {&a, 5}};
    EXPECT_EQ(ChestOpen::PickWeighted(zeroFirst, 0), &zero);
    EXPECT_EQ(ChestOpen::PickWeighted(zeroFirst, 1), &a);
    // An empty list gives null, so callers have to check the result.
    EXPECT_EQ(ChestOpen::PickWeighted({}, 0), nullptr);
}

// Chest 1 for the base title; chest 3 (信士) lists only a weightless event; chest 5 stays locked.
constexpr const char* kChests =
    "1|1|800,1200|1000|钓鱼,小朋友,鸟笼,静坐\n"
    "3|3|100,101|5000|空\n"
    "5|5|100,101|20000|静坐\n";
// The second column is the weight. Chest 1 draws from 30, 25, 10 and 5, 70 in all, while the one
// event of chest 3 weighs 0 and leaves nothing to roll.
constexpr const char* kEvents =
    "钓鱼|30|3|0|Event.Fishing|frog\n"
    "小朋友|25|3|0|Event.Child|frog\n"
    "鸟笼|10|3|0|Event.BirdCage|bird\n"
    "静坐|5|1|0|Event.Stillness|\n"
    "空|0|3|0|Event.Fishing|frog\n";
// Frogs are worth 50 of a budget, birds 120; the fillers make up a full bag.
constexpr const char* kItems =
    "frog|1|frog|Items/tadpole|Item.Tadpole|Item.Tadpole.Desc|1,1,1,1,1,1|50\n"
    "bird|1|bird|Items/sparrow|Item.Sparrow|Item.Sparrow.Desc|1,1,1,1,1,1|120\n"
    "f1|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n"
    "f2|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n"
    "f3|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n"
    "f4|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n"
    "f5|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n"
    "f6|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n"
    "f7|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n"
    "f8|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n"
    "f9|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n"
    "f10|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n"
    "f11|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|1,1,1,1,1,1|10\n";

// Adds a way to open the window with given stacks, and builders for the exact log lines, so that
// tests can compare whole texts, colour tags included.
class ChestTest : public MainUIFixture {
protected:
    void SetUp() override {
        MainUIFixture::SetUp();
        UseTables({{"ChestCfg", kChests}, {"EventCfg", kEvents}, {"ItemCfg", kItems}});
    }

    // The main window on its chest view.
    template <class F>
    MainUI* Open(F setUp) {
        // The base name is needed because this Open hides the fixture's; a bare call would find
        // this method again and recurse without end.
        MainUI* ui = MainUIFixture::Open(setUp);
        if (ui) ui->OnChestBtn();
        return ui;
    }
    // Opened past the tutorial with these stacks in the bag.
    MainUI* OpenWith(std::vector<std::pair<std::string, int>> stacks, int64_t merits = 0) {
        // With 0 merits the title is the base one, which unlocks chest 1; 2000 merits reach 信士 and
        // unlock chest 3 as well.
        return Open([&](RpcData::Account& a) {
            a.set_first(false);
            (*a.mutable_resources())[Battle::ResType_merits] = merits;
            for (const auto& [id, num] : stacks) {
                RpcData::Item* item = a.add_items();
                item->set_id(id);
                item->set_num(num);
            }
        });
    }

    static std::vector<std::string> Lines(MainUI& ui) {
        std::vector<std::string> out;
        // A slot without a label still adds an empty string, so the indexes match the places in
        // the log.
        for (BaseSlot* slot : ui.View().Events->Slots<BaseSlot>()) out.push_back(slot && slot->Value ? slot->Value->text : "");
        return out;
    }
    static int32_t Count(const std::string& id) {
        // An item without a record counts as 0, so use FindItemData itself where a test must show
        // that no record exists.
        const RpcData::Item* item = Bag::FindItemData(id);
        return item ? item->num() : 0;
    }
    static std::string Got(const std::string& itemId, int num) {
        // An unknown id turns into "?", which makes the comparison fail instead of reading through
        // null.
        const ItemCfg* row = ConfigManager::GetConfigByID<ItemCfg>(itemId);
        return kw::Localization::Translate("Get") + ":<color=#B3E0B1>" +
               kw::Localization::Translate(row ? row->Name : "?") + "+" + std::to_string(num) + "</color>";
    }
    static std::string Desc(const std::string& eventId) {
        const EventCfg* row = ConfigManager::GetConfigByID<EventCfg>(eventId);
        return kw::Localization::Translate(row ? row->Desc : "?");
    }
    // One frog stack and eleven fillers make 12, which fills the bag. The frogs are there so that
    // a full bag can also be tested with an item it already holds.
    static std::vector<std::pair<std::string, int>> FullBagWithFrogs() {
        std::vector<std::pair<std::string, int>> stacks = {{"frog", 1}};
        for (int i = 1; i <= 11; ++i) stacks.emplace_back("f" + std::to_string(i), 1);
        return stacks;
    }
};

TEST_F(ChestTest, BuyingSpendsThePriceOrRefusesWithANotice) {
    MainUI* ui = OpenWith({});
    ASSERT_NE(ui, nullptr);
    // Registered before the first purchase, or the notice about too little power would be missed.
    MsgManager::Instance()->AddObserver(MsgDefine::INFO_SEND_POPINFO, MsgHandler(&Notice));
    const ChestCfg* chest = ConfigManager::GetConfigByID<ChestCfg>("1");
    ASSERT_NE(chest, nullptr);

    // One short of the price, the largest stock that must still be refused. The refusal may change
    // neither the power nor the log.
    SetRes(Battle::ResType_power, chest->Power - 1);
    ui->OpenChest(*chest);
    EXPECT_EQ(Power(), chest->Power - 1);
    EXPECT_EQ(notices, (std::vector<std::string>{kw::Localization::Translate("NoPower")}));
    EXPECT_EQ(ui->View().Events->Count(), 0);

    // Exactly the price has to be enough and leaves 0.
    SetRes(Battle::ResType_power, chest->Power);
    ui->OpenChest(*chest);
    Frames(2);
    EXPECT_EQ(Power(), 0);
    EXPECT_GE(ui->View().Events->Count(), 1) << "a roll writes its line at once";
    // The count is still one from the refusal, so the purchase raised no notice.
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ChestTest, AChestWhoseEventsWeighNothingIsRefusedBeforeAnythingIsSpent) {
    MainUI* ui = OpenWith({}, 2000);  // 信士 unlocks chest 3
    ASSERT_NE(ui, nullptr);
    const ChestCfg* chest = ConfigManager::GetConfigByID<ChestCfg>("3");
    ASSERT_NE(chest, nullptr);
    // Far above the price of 5000, so a refusal here cannot come from too little power.
    SetRes(Battle::ResType_power, 100000);
    ui->OpenChest(*chest);
    Frames(2);
    EXPECT_EQ(Power(), 100000);
    EXPECT_EQ(ui->View().Events->Count(), 0);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "Chest 3"));
}

TEST_F(ChestTest, TutorialRollsDrawBothGuideEventsThenFallBackToTheChestsOwnRoll) {
    MainUI* ui = Open([](RpcData::Account& a) { a.set_first(true); });
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->View().Events->Count(), 0);
    const EventCfg* first = ui->GetChests().GetEvent(1);
    ASSERT_NE(first, nullptr);
    // Stands for the line the first roll would have written. An empty log starts the pair over, so
    // without it the second draw could repeat the first event.
    ui->GetChests().AddLogLine("line");
    const EventCfg* second = ui->GetChests().GetEvent(1);
    ASSERT_NE(second, nullptr);
    // Compared as a set, because either guide event may come first.
    EXPECT_EQ((std::set<std::string>{first->ID, second->ID}), (std::set<std::string>{"钓鱼", "小朋友"}));

    const ChestCfg* chest = ConfigManager::GetConfigByID<ChestCfg>("5");
    ASSERT_NE(chest, nullptr);
    // Chest 5 lists one event that is not a guide event, so a guide event drawn again would be
    // caught. Twenty draws guard against a lucky pass.
    for (int roll = 0; roll < 20; ++roll) {
        const EventCfg* third = ui->GetChests().GetEvent(5);
        ASSERT_NE(third, nullptr) << roll;
        EXPECT_NE(std::find(chest->Events.begin(), chest->Events.end(), third->ID), chest->Events.end())
            << third->ID;
    }
    EXPECT_FALSE(log().Contains(kw::LogLevel::Error, "错误，数据为0"));

    // An emptied log starts the pair over.
    ui->GetChests().TrimLog(0);
    // Drawn for chest 5, whose own list holds neither of the pair, so the result can only come
    // from the restarted tutorial.
    const EventCfg* again = ui->GetChests().GetEvent(5);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->ID == "钓鱼" || again->ID == "小朋友") << again->ID;
}

TEST_F(ChestTest, APowerEventTrimsTheLogTo39AndGivesTwentyTimesTheBestChest) {
    MainUI* ui = OpenWith({}, 2000);  // 信士 unlocks chest 3
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->GetChests().CurrentChest(), nullptr);
    EXPECT_EQ(ui->GetChests().CurrentChest()->ID, "3") << "the dearest unlocked chest, bought or not";
    // With 40 lines, trimming to 39 drops "old 0" and leaves "old 1" in front. The event then adds
    // its description and its gift, which makes 41, and the gift is at index 40.
    for (int i = 0; i < 40; ++i) ui->GetChests().AddLogLine("old " + std::to_string(i));
    SetRes(Battle::ResType_power, 7);

    ui->GetChests().AddEvent("静坐", 0);
    const std::vector<std::string> lines = Lines(*ui);
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines.front(), "old 1");
    // Chest 3 costs 5000, so the gift is 20 times that, 100000, and the stock of 7 ends at 100007.
    const int32_t gift = 20 * ui->GetChests().CurrentChest()->Power;
    EXPECT_EQ(lines[40], kw::Localization::Translate("Get") + ":<color=#B3E0B1>" +
                             kw::Localization::Translate("业力") + "+" + std::to_string(gift) + "</color>");
    EXPECT_EQ(Power(), 7 + gift);
}

TEST_F(ChestTest, AStackFliesIntoTheBagOneItemPerIcon) {
    MainUI* ui = OpenWith({{"frog", 4}});
    ASSERT_NE(ui, nullptr);
    // Frogs are worth 50: a budget of 350 is seven of them, launched five then two.
    ui->GetChests().AddEvent("小朋友", 350);
    EXPECT_EQ(Lines(*ui).back(), Got("frog", 7));
    EXPECT_EQ(Count("frog"), 4) << "nothing is granted before the icons land";
    Frames(8);
    // After 8 frames icons must be on their way, and Busy reports them.
    EXPECT_TRUE(ui->Busy());
    std::vector<int32_t> seen;
    // Steps one frame at a time and notes each new count after the starting 4. Five icons land
    // first for 9, then two more for 11. The limit of 120 frames ends the loop if an icon fails to
    // arrive.
    for (int f = 0; f < 120 && Count("frog") < 11; ++f) {
        Frames(1);
        if (const int32_t n = Count("frog"); n != 4 && (seen.empty() || n != seen.back())) seen.push_back(n);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{9, 11})) << "the first burst lands before the second";
    BagSlot* slot = ui->GetBag().FindItem("frog");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Num->text, "11");
    Frames(10);
    EXPECT_FALSE(ui->Busy()) << "every icon went back to its pool";

    // A new item gets a record, a cell and a bag slot of its own.
    ui->GetChests().AddEvent("鸟笼", 240);  // birds worth 120
    Frames(120);
    // 240 over a value of 120 is two birds. With none in the bag before, they need a record and a
    // slot first.
    EXPECT_EQ(Count("bird"), 2);
    EXPECT_EQ(ui->View().Bag->Count(), 2);
    EXPECT_EQ(ui->GetChests().ItemSlots().count("bird"), 1u);
    BagSlot* birds = ui->GetBag().FindItem("bird");
    ASSERT_NE(birds, nullptr);
    EXPECT_EQ(birds->Num->text, "2");
    EXPECT_FALSE(log().Contains(kw::LogLevel::Error, "缺少配置"));
}

TEST_F(ChestTest, AFullBagRefusesANewItemButStacksOneItAlreadyHolds) {
    MainUI* ui = OpenWith(FullBagWithFrogs());
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->GetChests().ItemSlots().size(), 12u);

    ui->GetChests().AddEvent("鸟笼", 240);
    // The refusal takes the place of the line that would name the item, so the last line is the
    // one to compare.
    EXPECT_EQ(Lines(*ui).back(), kw::Localization::Translate("背包已满"));
    Frames(90);
    EXPECT_EQ(Bag::FindItemData("bird"), nullptr);
    EXPECT_FALSE(ui->Busy());

    ui->GetChests().AddEvent("小朋友", 100);
    // A budget of 100 at 50 a frog is two, which bring the one in the bag to 3. The account still
    // has 12 records, as no new stack was made.
    EXPECT_EQ(Lines(*ui).back(), Got("frog", 2));
    Frames(90);
    EXPECT_EQ(Count("frog"), 3);
    EXPECT_EQ(GameBase::Instance()->Account->items_size(), 12);
}

TEST_F(ChestTest, AnItemEventThatDrawsNothingTellsOfAFullBagFirst) {
    // Without a budget no item is drawn: a full bag still says so, a bag with room says nothing more.
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full bag" : "bag with room");
        MainUI* ui = OpenWith(full ? FullBagWithFrogs() : std::vector<std::pair<std::string, int>>{{"frog", 1}});
        ASSERT_NE(ui, nullptr);
        ui->GetChests().AddEvent("鸟笼", 0);
        std::vector<std::string> want = {Desc("鸟笼")};
        if (full) want.push_back(kw::Localization::Translate("背包已满"));
        // The whole log is compared, so an extra line in either pass fails, as does the notice
        // coming before the description.
        EXPECT_EQ(Lines(*ui), want);
        Frames(30);
        EXPECT_FALSE(ui->Busy()) << "nothing flies";
        EXPECT_EQ(Bag::FindItemData("bird"), nullptr);
        // The window is closed before the fixture is taken down and built again, so the second
        // pass starts with a fresh account and an empty log. The loop ends on SetUp, which leaves
        // a built fixture for the TearDown that gtest runs after the test.
        UIManager::CloseUI<MainUI>();
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace kindwater::test
