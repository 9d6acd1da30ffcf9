/*
 * Drives the main window through its buttons and refresh calls and compares what it shows with the
 * battle, the config tables and the account. The callback given to Open fills the account after
 * boot and before the window is built, so choices made on opening, such as the first view, already
 * see that data. Later changes go in through SetRes, and when they can move the title, UpdateLevel
 * must run before the window is refreshed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Localization.h"
#include "src/audio/AudioManager.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/GuideUI.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/MapSelectUI.h"
#include "src/msg/MsgData.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/res/AtlasManager.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/MainUIFixture.h"

namespace kindwater::test {
namespace {

class MainUITest : public MainUIFixture {
protected:
    using MainUIFixture::Open;
    // Opens on the account as booted. The using-declaration above is needed: this overload would
    // otherwise hide the template one, and the call inside would not compile.
    MainUI* Open() {
        return Open([](RpcData::Account&) {});
    }

    static void AddItem(RpcData::Account& account, const std::string& id, int num) {
        RpcData::Item* item = account.add_items();
        item->set_id(id);
        item->set_num(num);
    }

    // False for an inactive lock and also for a slot that has no child called Lock.
    static bool LockShown(BaseSlot* slot) {
        kw::Transform* lock = slot->transform()->Find("Lock");
        return lock && lock->gameObject()->activeSelf();
    }
};

TEST_F(MainUITest, HeaderShowsTitleMeritsAndPowerWithBarsOnEitherSideOfZero) {
    MainUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    Battle* battle = Battle::Instance();
    struct Case {
        int64_t merits, power;
        const char* title;
        float levelFill, powerFill;
        bool down;
    };
    // 凡人 caps power at 10000; the next title upward is the first listed above the merits
    // (信士 at 2000), downward the one closest to zero below them.
    const Case cases[] = {
        {0, 5000, "凡人", 0.0f, 0.5f, false},
        {200, 12000, "凡人", 0.1f, 1.2f, false},     // over-full after a chest event
        {400, 0, "善人", 0.0f, 0.0f, false},         // a threshold reached counts
        {2500, 40000, "信士", 1.0f, 1.0f, false},    // the end of the chain reads full
        {-1, 100, "凡人", 0.01f, 0.01f, true},       // next is 恶人 at -100
        {-300, 2000, "恶人", 0.2222f, 0.5f, true},   // (-300 + 100) / (-1000 + 100)
        {-1500, 3000, "罪人", 1.0f, 1.0f, true},
    };
    // The level bar is the share of the way from the current title's merits to the next one's: 200
    // of 2000 reads 0.1, -1 of -100 reads 0.01. The power bar is the stock over the title's cap,
    // so 12000 over 10000 reads 1.2 and is not cut at 1.
    for (const Case& c : cases) {
        SetRes(Battle::ResType_merits, c.merits);
        SetRes(Battle::ResType_power, c.power);
        // UpdateLevel picks the title from the merits and FreshMainInfo writes it to the header.
        // In the other order the header would still show the title of the case before.
        battle->UpdateLevel();
        ui->FreshMainInfo();
        const LevelCfg* t = battle->CurrentMerit;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->ID, c.title) << c.merits;
        EXPECT_EQ(ui->View().Merit->text, MathG::NumToStringBig(c.merits)) << c.merits;
        EXPECT_EQ(ui->View().Power->text, MathG::NumToStringBig(c.power)) << c.merits;
        EXPECT_EQ(ui->View().Level->text, kw::Localization::Translate(t->Name)) << c.merits;
        EXPECT_EQ(ui->View().LevelPower->text, kw::Localization::Translate("每秒业力") + "+" + std::to_string(t->Power));
        // The tolerance covers fills such as 200/900, written as 0.2222 in the table.
        EXPECT_NEAR(ui->View().LevelFill->fillAmount, c.levelFill, 1e-3) << c.merits;
        EXPECT_NEAR(ui->View().PowerImg->fillAmount, c.powerFill, 1e-3) << c.merits;
        // The colour follows the sign of the merits, not the title: at -1 the title is still 凡人,
        // yet the bar already has the down colour.
        const kw::Color want = c.down ? ui->View().LevelDown : ui->View().LevelUp;
        EXPECT_EQ(ui->View().LevelFill->color.r, want.r) << c.merits;
        EXPECT_EQ(ui->View().LevelFill->color.g, want.g) << c.merits;
    }
    // The template's two colours must tell the chains apart.
    EXPECT_NE(ui->View().LevelUp.r, ui->View().LevelDown.r);
}

TEST_F(MainUITest, TheTickRefreshesTheHeaderOfTheOpenWindow) {
    MainUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    SetRes(Battle::ResType_power, 100);
    // One tick adds 5 to the 100 set above. The test makes no refresh call of its own, so the tick
    // has to reach the window's text.
    Battle::Instance()->Tick();
    EXPECT_EQ(ui->View().Power->text, MathG::NumToStringBig(105));
}

TEST_F(MainUITest, ChestsLockAboveTheTitleAndTheBestUnlockedOneIsKept) {
    std::vector<std::string> opened;
    MainUI* ui = Open([](RpcData::Account& a) {
        a.set_first(false);
        (*a.mutable_resources())[Battle::ResType_merits] = 2000;
    });
    ASSERT_NE(ui, nullptr);
    // A press buys its chest: the price leaves the power stock.
    const auto press = [&](BaseSlot* slot, const ChestCfg& row) {
        // The stock is reset before each press, so the result does not depend on chests bought
        // earlier. The exact comparison below also catches a doubled listener: it would take the
        // price twice, and the chest would not be recorded.
        SetRes(Battle::ResType_power, 1000000);
        // Locked chests are pressed too; their press must leave the stock at 1000000.
        slot->Btn->onClick.Invoke();
        if (Power() == 1000000 - row.Power) opened.push_back(row.ID);
    };

    const auto& rows = ConfigManager::GetConfigList<ChestCfg>();
    auto slots = ui->View().Chests->Slots<BaseSlot>();
    ASSERT_EQ(slots.size(), rows.size());
    ASSERT_GE(rows.size(), 3u);
    ASSERT_EQ(slots[0]->gameObject()->name(), "ChestSlot(Clone)");
    const int level = Battle::Instance()->CurrentMerit->Level;  // 信士, level 3
    const ChestCfg* best = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Equality unlocks: at level 3 a chest of level 3 is open and one of level 4 is locked.
        const bool locked = level < rows[i]->Level;
        EXPECT_EQ(slots[i]->Value->text, MathG::NumToStringBig(rows[i]->Power)) << i;
        EXPECT_EQ(LockShown(slots[i]), locked) << i;
        EXPECT_EQ(slots[i]->Btn->interactable, !locked) << i;
        // Keeps the dearest unlocked chest so far; on equal prices the earlier row stays.
        if (!locked && (!best || best->Power < rows[i]->Power)) best = rows[i];
        press(slots[i], *rows[i]);
    }
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(ui->GetChests().CurrentChest(), best);
    std::vector<std::string> unlocked;
    for (const ChestCfg* row : rows)
        if (row->Level <= level) unlocked.push_back(row->ID);
    EXPECT_EQ(opened, unlocked);

    // Merits fall back to the base title: the dear chest locks again, the best one seen stays.
    SetRes(Battle::ResType_merits, 0);
    Battle::Instance()->UpdateLevel();
    opened.clear();
    ui->FreshChest();
    // The refresh rebuilds the cells, so the slots are fetched again instead of using the pointers
    // taken before it.
    slots = ui->View().Chests->Slots<BaseSlot>();
    ASSERT_EQ(slots.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(LockShown(slots[i]), rows[i]->Level > 1) << i;
        press(slots[i], *rows[i]);
    }
    // The base title has level 1, so this also relies on the first row being the only chest open
    // at that level.
    EXPECT_EQ(opened, (std::vector<std::string>{rows[0]->ID})) << "one listener per slot after a rebuild";
    EXPECT_EQ(ui->GetChests().CurrentChest(), best);
}

TEST_F(MainUITest, FirstStartWithAnEmptyBagOpensOnTheChestsAndStartsTheTutorial) {
    MainUI* ui = Open([](RpcData::Account& a) { a.set_first(true); });
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->ChestView());
    EXPECT_FALSE(ui->MapView());
    EXPECT_TRUE(UIManager::CheckUI<GuideUI>()) << "the tutorial starts";
    EXPECT_EQ(ui->View().Bag->Count(), 0);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "当前背包道具数量0"));
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    // The window's list goes to the music cycle, and every track of it is shipped.
    ASSERT_FALSE(audio->MusicList.empty());
    // MusicList holds bare track names while NextMusic holds the name with its folder, hence the
    // prefix. The front of the list is the track due first.
    EXPECT_EQ(audio->NextMusic, "Music/" + audio->MusicList.front());
    EXPECT_GT(audio->MusicLife, 0.f) << "the music rests now and then";
    for (const std::string& name : audio->MusicList)
        EXPECT_TRUE(std::filesystem::exists(std::string(KINDWATER_BINARY_DIR) + "/data/assets/Audio/Music/" + name + ".wav")) << name;
}

TEST_F(MainUITest, AFilledBagOpensOnARandomMapAndTheChestButtonGivesEachItemACell) {
    const auto& items = ConfigManager::GetConfigList<ItemCfg>();
    ASSERT_GE(items.size(), 2u);
    MainUI* ui = Open([&](RpcData::Account& a) {
        a.set_first(false);
        // Added against the table's order, so the checks on cells below can tell bag order from
        // table order.
        AddItem(a, items[1]->ID, 3);
        AddItem(a, items[0]->ID, 7);
        (*a.mutable_buffs())["merit_blessing"] = 90;
    });
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(UIManager::CheckUI<GuideUI>());
    EXPECT_TRUE(ui->MapView());
    EXPECT_FALSE(ui->ChestView());
    ASSERT_NE(ui->CurrentMap(), nullptr);
    // The map is random, so title and picture are compared with whatever CurrentMap reports.
    EXPECT_EQ(ui->View().Title->text, kw::Localization::Translate(ui->CurrentMap()->Name));
    EXPECT_EQ(ui->View().Map->sprite(), AtlasManager::GetSprite(ui->CurrentMap()->Map));
    auto bag = ui->View().Bag->Slots<BaseSlot>();
    ASSERT_EQ(bag.size(), 2u);
    EXPECT_EQ(bag[0]->Value->text, "3");
    EXPECT_EQ(bag[1]->Value->text, "7");
    // The saved buff is live again with its saved seconds, and shown.
    ASSERT_EQ(Battle::Instance()->Buffs.size(), 1u);
    EXPECT_EQ(Battle::Instance()->Buffs[0]->Time, 90);
    EXPECT_EQ(ui->View().Buffs->Count(), 1);

    ASSERT_EQ(ui->View().Indexs->size(), 12u);
    ui->View().ChestBtn->onClick.Invoke();
    EXPECT_TRUE(ui->ChestView());
    EXPECT_FALSE(ui->MapView());
    // The two stacks take places 0 and 1 of Indexs, which leaves Index at 2. The amounts play no
    // part: 3 and 7 pieces still make two cells.
    EXPECT_EQ(ui->GetChests().Index(), 2);
    ASSERT_EQ(ui->GetChests().ItemSlots().size(), 2u);
    EXPECT_EQ(ui->GetChests().ItemSlots().at(items[1]->ID).Get(), (*ui->View().Indexs)[0].Get());
    EXPECT_EQ(ui->GetChests().ItemSlots().at(items[0]->ID).Get(), (*ui->View().Indexs)[1].Get());

    // Map selection brings the map view back, whichever map it picks.
    const auto& maps = ConfigManager::GetConfigList<kindwater::MapCfg>();
    UIManager::OpenUI<MapSelectUI>()->ChooseMap(maps.back()->ID);
    EXPECT_TRUE(ui->MapView());
    EXPECT_FALSE(ui->ChestView());
    EXPECT_EQ(ui->CurrentMap(), maps.back());
}

TEST_F(MainUITest, ButtonsWaitWhileIconsAreFlyingAndSayWhy) {
    MainUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    // The fixture's TearDown removes this same handler, so it does not stay on the bus after the
    // test.
    MsgManager::Instance()->AddObserver(MsgDefine::INFO_SEND_POPINFO, MsgHandler(&Notice));

    kw::GameObject* icon = kw::GameObject::Create("Icon");
    // An active child of the fly node is what counts as an icon in flight; no real release is
    // needed to block the buttons.
    icon->transform()->SetParent(ui->View().FlyItemNode, false);
    ASSERT_TRUE(ui->ChestView());
    ui->View().MapBtn->onClick.Invoke();
    ui->View().AdsBtn->onClick.Invoke();
    EXPECT_FALSE(UIManager::CheckUI<MapSelectUI>());
    EXPECT_EQ(notices, (std::vector<std::string>{kw::Localization::Translate("正在事件"),
                                                   kw::Localization::Translate("正在事件")}));

    // The notice depends on the view: the chest view answered 正在事件, the map view answers 正在放生.
    // ChangeMap is called directly because the map button is still blocked by the icon.
    ui->ChangeMap(ConfigManager::GetConfigList<kindwater::MapCfg>().front()->ID);
    notices.clear();
    ui->View().ChestBtn->onClick.Invoke();
    EXPECT_TRUE(ui->MapView()) << "the view stays while releasing";
    EXPECT_EQ(notices, (std::vector<std::string>{kw::Localization::Translate("正在放生")}));

    // A finished icon goes back to its pool inactive: the buttons work again.
    icon->SetActive(false);
    notices.clear();
    ui->View().AdsBtn->onClick.Invoke();
    ui->View().MapBtn->onClick.Invoke();
    EXPECT_TRUE(UIManager::CheckUI<MapSelectUI>());
    EXPECT_TRUE(notices.empty());
}

TEST_F(MainUITest, TheTopBarMovesUnderTheParentForItsPlatform) {
    MainUI* ui = Open();  // the shipped scene's platform is PC
    ASSERT_NE(ui, nullptr);
    // PC shares the Android parent; only the iOS case below expects the other node.
    EXPECT_EQ(ui->View().TopNode->parent(), ui->View().AndroidTopNode);
    ui->Close();
    Frames(1);

    // Set between closing and reopening, since the bar's parent is chosen when the window opens.
    GameBase::Instance()->Platform = Platform::IOS;
    ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->View().TopNode->parent(), ui->View().IosTopNode);
    // Zero shows that the bar sits at its new parent's own height and kept no offset from the old
    // one.
    EXPECT_EQ(ui->View().TopNode->localPosition().y, 0.0f);
}

}  // namespace
}  // namespace kindwater::test
