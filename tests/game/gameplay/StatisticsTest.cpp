/*
 * Plays releases, chest purchases and an advert through the main window, then compares the
 * account's running totals with sums worked out by hand. The same account is read three ways in
 * order: in memory, from the save once login has written it, and as text in the statistics window.
 * Another test sends an account through protobuf bytes to see what unset statistics read as, and a
 * separate suite covers buying a chest while the bag is full.
 */
#include <gtest/gtest.h>

#include "engine/i18n/Localization.h"
#include "src/config/ChestCfg.h"
#include "src/config/ItemCfg.h"
#include "src/config/ConfigManager.h"
#include "src/gameplay/BannerUI.h"
#include "src/gameplay/ChestOpen.h"
#include "src/gameplay/StatsUI.h"
#include "src/platform/ads/AdsUI.h"
#include "src/save/AccountDataExtend.h"
#include "tests/game/gameplay/MainUIFixture.h"

namespace kindwater::test {
namespace {

// The test's own maps and creatures: the koi (a carp) earns 10 in the lake and costs 8 at the
// sea.
class StatisticsTest : public MainUIFixture {
protected:
    void SetUp() override {
        MainUIFixture::SetUp();
        UseTables({{"MapCfg", "lake|0|Maps/park_lake_icon|Map.ParkLake|Maps/park_lake\n"
                              "sea|1|Maps/seaside_icon|Map.Seaside|Maps/seaside\n"},
                   {"ItemCfg", "koi|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|10,-8|100\n"}});
    }
    // Each call switches the map first, since the map decides what the koi is worth, and appends a
    // fresh koi entry to the account. The 90 frames let the drop finish before the next call
    // changes the map again.
    void Release(MainUI& ui, const char* map, int32_t count) {
        ui.ChangeMap(map);
        auto* koi = GameBase::Instance()->Account->add_items();
        koi->set_id("koi");
        koi->set_num(0);  // taken up by the pointer
        ui.GetBag().DropItem(ui.FlyNode()->position(), *koi, count);
        Frames(90);
    }
};

TEST_F(StatisticsTest, ReleasesChestsAndAdvertsAreCountedAndKeptInTheSave) {
    MainUI* ui = Open([](RpcData::Account& a) {
        a.set_first(false);
        (*a.mutable_resources())[Battle::ResType_power] = 1000000;
    });
    ASSERT_NE(ui, nullptr);
    Release(*ui, "lake", 3);
    Release(*ui, "sea", 2);
    const ChestCfg* chest = ConfigManager::GetConfigList<ChestCfg>().front();
    ui->OpenChest(*chest);
    ui->OpenChest(*chest);
    Frames(200);
    // An advert watched to its end.
    UIManager::OpenUI<AdsUI>()->MeritBtn->onClick.Invoke();
    Frames(60 * 25);

    // More than 1800 frames have run by now, yet the test expects exactly 3 seconds played, so
    // these three ticks alone must make up that count.
    for (int i = 0; i < 3; ++i) Battle::Instance()->Tick();

    const RpcData::Account& a = *GameBase::Instance()->Account;
    EXPECT_EQ(a.released(), 5);
    EXPECT_EQ(a.releasedbyspecies().at("carp"), 5);
    EXPECT_EQ(a.releasedbymap().at("lake"), 3);
    EXPECT_EQ(a.releasedbymap().at("sea"), 2);
    // Three koi in the lake at 10 give 30; two at the sea at -8 give 16, kept as a positive loss
    // and not netted against the gain.
    EXPECT_EQ(a.meritearned(), 30);
    EXPECT_EQ(a.meritlost(), 16);
    EXPECT_EQ(a.chestsbought().at(chest->ID), 2);
    EXPECT_EQ(a.advertswatched(), 1);
    EXPECT_EQ(a.secondsplayed(), 3);
    EXPECT_EQ(a.firstplaydate(), NowMs());
    EXPECT_EQ(a.besttitle(), "凡人");

    login->Save();
    auto saved = SavedAccount();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->released(), 5);
    EXPECT_EQ(saved->chestsbought().at(chest->ID), 2);

    StatsUI* stats = UIManager::OpenUI<StatsUI>();
    ASSERT_NE(stats, nullptr);
    EXPECT_NE(stats->Summary->text.find(MathG::NumToStringBig(16)), std::string::npos) << stats->Summary->text;
    EXPECT_NE(stats->Places->text.find(kw::Localization::Translate("Chest." + chest->ID) + "  2"), std::string::npos)
        << stats->Places->text;
}

TEST_F(StatisticsTest, ASaveFromBeforeTheStatisticsReadsZeros) {
    ASSERT_NE(Boot(), nullptr);
    // The older record: the same fields without any statistic.
    RpcData::Account old = *GameBase::Instance()->Account;
    // Protobuf writes no bytes for an unset field, and a reader gives a missing number as 0, a
    // missing map as empty and a missing string as empty.
    old.clear_released();
    const std::string bytes = old.SerializeAsString();
    RpcData::Account read;
    ASSERT_TRUE(read.ParseFromString(bytes));
    EXPECT_EQ(read.released(), 0);
    EXPECT_EQ(read.meritlost(), 0);
    EXPECT_TRUE(read.chestsbought().empty());
    EXPECT_TRUE(read.besttitle().empty());
}

}  // namespace
}  // namespace kindwater::test

namespace kindwater::test {
namespace {

class BagFullWarningTest : public MainUIFixture {};

TEST_F(BagFullWarningTest, AFullBagWarnsBeforeThePurchaseAndASecondPressBuys) {
    MainUI* ui = Open([](RpcData::Account& a) {
        a.set_first(false);
        (*a.mutable_resources())[Battle::ResType_power] = 1000000;
        int n = 0;
        for (const ItemCfg* row : ConfigManager::GetConfigList<ItemCfg>()) {
            // The old value of n is compared before it grows, so the loop stops after exactly
            // BagCapacity different items. The size assertion below fails if the table has too few
            // rows.
            if (n++ == ChestOpen::BagCapacity) break;
            auto* item = a.add_items();
            item->set_id(row->ID);
            item->set_num(1);
        }
    });
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(GameBase::Instance()->Account->items_size(), ChestOpen::BagCapacity);
    const ChestCfg* chest = ConfigManager::GetConfigList<ChestCfg>().front();
    ui->OpenChest(*chest);
    EXPECT_EQ(Power(), 1000000) << "nothing spent on the first press";
    ASSERT_NE(UIManager::GetUI<BannerUI>(), nullptr);
    EXPECT_EQ(UIManager::GetUI<BannerUI>()->Shown(), kw::Localization::Translate("Chest.BagFullWarn"));
    // The same chest is pressed again straight away, so the warning from the first press still
    // stands and the price is taken once.
    ui->OpenChest(*chest);
    EXPECT_EQ(Power(), 1000000 - chest->Power) << "the second press buys";
}

}  // namespace
}  // namespace kindwater::test
