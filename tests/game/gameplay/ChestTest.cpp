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

TEST(ChestWeightTest, FirstPairWhoseWeightReachesTheRemainderWins) {
    EventCfg a, zero, c;
    const std::vector<std::pair<const EventCfg*, int32_t>> pairs = {{&a, 5}, {&zero, 0}, {&c, 5}};
    for (int r = 0; r <= 5; ++r) EXPECT_EQ(ChestOpen::PickWeighted(pairs, r), &a) << r;
    for (int r = 6; r <= 9; ++r) EXPECT_EQ(ChestOpen::PickWeighted(pairs, r), &c) << r;
    // Listed first, a weightless event takes r = 0 only.
    const std::vector<std::pair<const EventCfg*, int32_t>> zeroFirst = {{&zero, 0}, {&a, 5}};
    EXPECT_EQ(ChestOpen::PickWeighted(zeroFirst, 0), &zero);
    EXPECT_EQ(ChestOpen::PickWeighted(zeroFirst, 1), &a);
    EXPECT_EQ(ChestOpen::PickWeighted({}, 0), nullptr);
}

class ChestTest : public MainUIFixture {
protected:
    // The main window on its chest view.
    template <class F>
    MainUI* Open(F setUp) {
        MainUI* ui = MainUIFixture::Open(setUp);
        if (ui) ui->OnChestBtn();
        return ui;
    }

    static std::vector<std::string> Lines(MainUI& ui) {
        std::vector<std::string> out;
        for (BaseSlot* slot : ui.View().Events->Slots<BaseSlot>()) out.push_back(slot && slot->Value ? slot->Value->text : "");
        return out;
    }
    static int32_t Count(const std::string& id) {
        const RpcData::Item* item = Bag::FindItemData(id);
        return item ? item->num() : 0;
    }
    static std::string Got(const std::string& name, int num) {
        return kw::Localization::Translate("Get") + ":<color=#B3E0B1>" + kw::Localization::Translate(name) + "+" +
               std::to_string(num) + "</color>";
    }
};

TEST_F(ChestTest, BuyingSpendsThePriceOrRefusesWithANotice) {
    MainUI* ui = Open([](RpcData::Account& a) { a.set_first(false); });
    ASSERT_NE(ui, nullptr);
    MsgManager::Instance()->AddObserver(MsgDefine::INFO_SEND_POPINFO, MsgHandler(&Notice));
    const ChestCfg* chest = ConfigManager::GetConfigByID<ChestCfg>("1");
    ASSERT_NE(chest, nullptr);

    SetRes(Battle::ResType_power, chest->Power - 1);
    ui->OpenChest(*chest);
    EXPECT_EQ(GameBase::Instance()->GetRes(Battle::ResType_power), chest->Power - 1);
    EXPECT_EQ(notices, (std::vector<std::string>{kw::Localization::Translate("NoPower")}));
    EXPECT_EQ(ui->View().Events->Count(), 0);

    SetRes(Battle::ResType_power, chest->Power);
    ui->OpenChest(*chest);
    Frames(2);
    EXPECT_GE(ui->View().Events->Count(), 1) << "a roll writes its line at once";
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ChestTest, TutorialRollsDrawBothGuideEventsThenFallBackToTheChestsOwnRoll) {
    MainUI* ui = Open([](RpcData::Account& a) { a.set_first(true); });
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->View().Events->Count(), 0);
    const EventCfg* first = ui->GetChests().GetEvent(1);
    ASSERT_NE(first, nullptr);
    ui->GetChests().AddLogLine("line");
    const EventCfg* second = ui->GetChests().GetEvent(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ((std::set<std::string>{first->ID, second->ID}), (std::set<std::string>{"钓鱼", "小朋友"}));

    const ChestCfg* chest = ConfigManager::GetConfigByID<ChestCfg>("13");
    ASSERT_NE(chest, nullptr);
    for (int roll = 0; roll < 20; ++roll) {
        const EventCfg* third = ui->GetChests().GetEvent(13);
        ASSERT_NE(third, nullptr) << roll;
        EXPECT_NE(std::find(chest->Events.begin(), chest->Events.end(), third->ID), chest->Events.end())
            << third->ID;
    }
    EXPECT_FALSE(log().Contains(kw::LogLevel::Error, "错误，数据为0"));

    // An emptied log starts the pair over.
    ui->GetChests().TrimLog(0);
    const EventCfg* again = ui->GetChests().GetEvent(13);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->ID == "钓鱼" || again->ID == "小朋友") << again->ID;
}

TEST_F(ChestTest, APowerEventTrimsTheLogTo39AndGivesTwentyTimesTheBestChest) {
    MainUI* ui = Open([](RpcData::Account& a) {
        a.set_first(false);
        (*a.mutable_resources())[Battle::ResType_merits] = 2000;  // 信士 unlocks chest 3
    });
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->GetChests().CurrentChest(), nullptr);
    for (int i = 0; i < 40; ++i) ui->GetChests().AddLogLine("old " + std::to_string(i));
    SetRes(Battle::ResType_power, 7);

    ui->GetChests().AddEvent("静坐", 0);
    const std::vector<std::string> lines = Lines(*ui);
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines.front(), "old 1");
    const int32_t gift = 20 * ui->GetChests().CurrentChest()->Power;
    EXPECT_EQ(lines[40], kw::Localization::Translate("Get") + ":<color=#B3E0B1>" +
                             kw::Localization::Translate("业力") + "+" + std::to_string(gift) + "</color>");
    EXPECT_EQ(GameBase::Instance()->GetRes(Battle::ResType_power), 7 + gift);
}

TEST_F(ChestTest, AStackFliesIntoTheBagOneItemPerIcon) {
    MainUI* ui = Open([](RpcData::Account& a) {
        a.set_first(false);
        RpcData::Item* item = a.add_items();
        item->set_id("tadpole");
        item->set_num(4);
    });
    ASSERT_NE(ui, nullptr);
    // 小朋友 yields tadpoles worth 50: a budget of 350 is seven of them, launched five then two.
    ui->GetChests().AddEvent("小朋友", 350);
    EXPECT_EQ(Lines(*ui).back(), Got("Item.Tadpole", 7));
    EXPECT_EQ(Count("tadpole"), 4) << "nothing is granted before the icons land";
    Frames(8);
    EXPECT_TRUE(ui->Busy());
    std::vector<int32_t> seen;
    for (int f = 0; f < 120 && Count("tadpole") < 11; ++f) {
        Frames(1);
        if (const int32_t n = Count("tadpole"); n != 4 && (seen.empty() || n != seen.back())) seen.push_back(n);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{9, 11})) << "the first burst lands before the second";
    BagSlot* slot = ui->GetBag().FindItem("tadpole");
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->GetComponent<BagSlot>(), nullptr);
    EXPECT_EQ(slot->GetComponent<BagSlot>()->Num->text, "11");
    Frames(10);
    EXPECT_FALSE(ui->Busy()) << "every icon went back to its pool";

    // A new item gets a record, a cell and a bag slot of its own.
    ui->GetChests().AddEvent("鸟笼", 240);  // sparrows worth 120
    Frames(120);
    EXPECT_EQ(Count("sparrow"), 2);
    EXPECT_EQ(ui->View().Bag->Count(), 2);
    EXPECT_EQ(ui->GetChests().ItemSlots().count("sparrow"), 1u);
    BagSlot* sparrows = ui->GetBag().FindItem("sparrow");
    ASSERT_NE(sparrows, nullptr);
    EXPECT_EQ(sparrows->GetComponent<BagSlot>()->Num->text, "2");
    EXPECT_FALSE(log().Contains(kw::LogLevel::Error, "缺少配置"));
}

TEST_F(ChestTest, AFullBagRefusesANewItemButStacksOneItAlreadyHolds) {
    const auto& items = ConfigManager::GetConfigList<ItemCfg>();
    // Twelve distinct items with the tadpole among them and no sparrow.
    std::vector<std::string> ids = {"tadpole"};
    for (const ItemCfg* row : items)
        if (ids.size() < 12 && row->ID != "sparrow" && row->ID != "tadpole") ids.push_back(row->ID);
    ASSERT_EQ(ids.size(), 12u);
    MainUI* ui = Open([&](RpcData::Account& a) {
        a.set_first(false);
        for (const std::string& id : ids) {
            RpcData::Item* item = a.add_items();
            item->set_id(id);
            item->set_num(1);
        }
    });
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->GetChests().ItemSlots().size(), 12u);

    ui->GetChests().AddEvent("鸟笼", 240);
    EXPECT_EQ(Lines(*ui).back(), kw::Localization::Translate("背包已满"));
    Frames(90);
    EXPECT_EQ(Bag::FindItemData("sparrow"), nullptr);
    EXPECT_FALSE(ui->Busy());

    ui->GetChests().AddEvent("小朋友", 100);
    EXPECT_EQ(Lines(*ui).back(), Got("Item.Tadpole", 2));
    Frames(90);
    EXPECT_EQ(Count("tadpole"), 3);
    EXPECT_EQ(GameBase::Instance()->Account->items_size(), 12);
}

}  // namespace
}  // namespace kindwater::test
