/*
 * Checks the bag's drag from press to release: how a hold splits a stack, what a release on or off
 * the map does to the account, and how the earned merits are summed, changed by buffs and shown as
 * tips. The tests call the pointer handlers themselves and step frames of a fixed length, so the
 * outcome depends on the order of events and the number of frames. The dragged slot, the account's
 * item list and the merit resource are compared with one another along the way.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "src/config/ConfigManager.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/Buff.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/MeritTip.h"
#include "src/res/ResourceManager.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

// Items earn the same merit on every map, so the map the window picks does not matter.
constexpr const char* kItems =
    "fish|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|7,7,7,7,7,7|100\n"
    "ten|1|loach|Items/loach|Item.Loach|Item.Loach.Desc|10,10,10,10,10,10|80\n"
    "three|1|frog|Items/tadpole|Item.Tadpole|Item.Tadpole.Desc|3,3,3,3,3,3|50\n"
    "five|1|snail|Items/river_snail|Item.RiverSnail|Item.RiverSnail.Desc|5,5,5,5,5,5|60\n"
    "zero|1|bird|Items/sparrow|Item.Sparrow|Item.Sparrow.Desc|0,0,0,0,0,0|120\n"
    "big|1|bird|Items/sparrow|Item.Sparrow|Item.Sparrow.Desc|450,450,450,450,450,450|120\n";
// As the cases further down show, the 50 adds half to a merit and the -1 turns its sign; the
// second row names loach, the kind of the item "ten".
constexpr const char* kBuffs =
    "general|Buff.Joy|Buff.Joy.Desc|Buff.Joy.Desc2|0|600||50\n"
    "loach_curse|Buff.Joy|Buff.Joy.Desc|Buff.Joy.Desc2|1|600|loach|-1\n";

// A 64th of a second adds up without rounding, so hold times land exactly.
constexpr float kFrame = 1.f / 64.f;

class BagTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        kw::Screen::SetSize(1080, 1920);
        // This replaces the tables the base SetUp installed. No title table is given, so UseTables
        // adds the fixture's own, and the 400 threshold for 善人 still holds.
        UseTables({{"ItemCfg", kItems}, {"BuffCfg", kBuffs}});
    }
    void TearDown() override {
        BattleFixture::TearDown();
    }

    // Boots, writes the given stacks into the account and opens the main window on its map view;
    // null if the boot fails. The items go in before the window opens, and their order is the
    // order of the slots. StartBattle is not called, so the one-second tick stays off and buff
    // times do not run down during long frame runs.
    MainUI* Open(std::vector<std::pair<std::string, int>> items, bool first = false) {
        Battle* battle = Boot();
        if (!battle) return nullptr;
        RpcData::Account& a = *GameBase::Instance()->Account;
        a.set_first(first);
        a.clear_items();
        for (auto& [id, num] : items) {
            RpcData::Item* item = a.add_items();
            item->set_id(id);
            item->set_num(num);
        }
        battle->UpdateLevel();
        MainUI* ui = UIManager::OpenUI<MainUI>();
        Frames(2, kFrame);
        // A drag is ignored in the chest view, so the tests need the map shown before they press a
        // slot.
        if (ui && !ui->MapView()) ui->OnMapBtn();
        return ui;
    }

    static kw::EventTrigger* Trigger(kw::Component* c) { return c->gameObject()->GetComponent<kw::EventTrigger>(); }

    // Presses the slot at this index among those in the bag now; indices shift when a stack is
    // used up. The returned slot becomes the dragged one, and at() throws if the index is out of
    // range.
    BagSlot* Press(MainUI* ui, int index) {
        BagSlot* slot = ui->View().Bag->Slots<BagSlot>().at(static_cast<size_t>(index));
        Trigger(slot)->OnPointerDown(e);
        return slot;
    }
    void BeginDrag(BagSlot* slot) { Trigger(slot)->OnBeginDrag(e); }
    void Up(BagSlot* slot) { Trigger(slot)->OnPointerUp(e); }
    void EnterMap(MainUI* ui) { Trigger(ui->View().MapGrid)->OnPointerEnter(e); }
    void LeaveMap(MainUI* ui) { Trigger(ui->View().MapGrid)->OnPointerExit(e); }

    // A stack wholly held by the pointer keeps its entry with 0; -1 means the entry itself has
    // been removed, as after a release on the map.
    static int ItemNum(const std::string& id) {
        for (const auto& item : GameBase::Instance()->Account->items())
            if (item.id() == id) return item.num();
        return -1;  // gone from the account
    }
    static int64_t Merits() { return GameBase::Instance()->GetRes(Battle::ResType_merits); }
    static std::vector<std::string> Tips(MainUI* ui) {
        std::vector<std::string> out;
        for (MeritTipSlot* tip : ui->gameObject()->GetComponentsInChildren<MeritTipSlot>())
            if (tip->Value) out.push_back(tip->Value->text);
        return out;
    }
    // The buff goes into the battle's live list and not into the account's saved map. Its id must
    // be one of the rows in kBuffs.
    static void AddBuff(const std::string& id) {
        auto buff = std::make_shared<Buff>();
        buff->Id = id;
        buff->Time = 600;
        Battle::Instance()->Buffs.push_back(buff);
    }

    // One event object serves the whole gesture, from press to release.
    kw::PointerEventData e;
};

TEST_F(BagTest, HoldingTakesMoreOfTheStackByTheHoldTable) {
    struct Case {
        int stack;
        int frames;  // at 1/64 s
        int dragNum;
        int restShown;  // -1: no rest slot left in the bag
    };
    // The press itself takes one. At 1/64 s a frame the further ones come at frames 20, 23, 26 and
    // 29, so 30 frames give 1 + 4 = 5, while 19 frames are 0.297 s and give none.
    const std::vector<Case> cases = {
        {10, 30, 5, 5},   // 0.47 s: one more at 0.31, 0.36, 0.41 and 0.45 s
        {10, 19, 1, 9},   // just short of the first 0.3 s
        {1, 40, 1, -1},   // a single item: nothing to add
        {3, 40, 3, -1},   // used up: the rest slot leaves the bag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stack " + std::to_string(c.stack) + ", frames " + std::to_string(c.frames));
        MainUI* ui = Open({{"ten", c.stack}});
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->MapView());
        BagSlot* slot = Press(ui, 0);
        EXPECT_EQ(slot->state, DragState::num);
        EXPECT_EQ(ui->GetBag().DragSlot(), slot);
        EXPECT_TRUE(slot->NumTip->activeSelf());
        EXPECT_FALSE(slot->Icon->raycastTarget);
        Frames(c.frames, kFrame);
        EXPECT_EQ(slot->dragNum, c.dragNum);
        // What the pointer holds is already off the account, so the two numbers add up to the
        // stack at every moment of the hold.
        EXPECT_EQ(ItemNum("ten"), c.stack - c.dragNum);
        // This is the slot left behind with the rest of the stack. It is fetched after the frames
        // because it may have left the bag by then, and the reference then gives null.
        BagSlot* rest = slot->slot.Get();
        if (c.restShown < 0) {
            EXPECT_EQ(rest, nullptr);
            EXPECT_EQ(ui->View().Bag->Count(), 1);  // only the dragged slot
        } else {
            ASSERT_NE(rest, nullptr);
            EXPECT_EQ(rest->Num->text, std::to_string(c.restShown));
        }
        if (c.dragNum > 1) {
            EXPECT_EQ(slot->Name2->text, slot->itemName + " x" + std::to_string(c.dragNum));
        }
        Up(slot);
        UIManager::CloseUI<MainUI>();
        // A fresh fixture for each case keeps items and merits from carrying over. The closing
        // SetUp is matched by the TearDown the test framework runs after the test.
        TearDown();
        SetUp();
    }
}

// The stack taken is the second of two and is used up entirely, so its rest slot is gone; letting
// go must still bring it back at index 1 with its full count.
TEST_F(BagTest, LettingGoOutsideTheMapPutsEverythingBack) {
    MainUI* ui = Open({{"fish", 2}, {"ten", 3}});
    ASSERT_NE(ui, nullptr);
    BagSlot* slot = Press(ui, 1);
    Frames(40, kFrame);  // takes all three
    BeginDrag(slot);
    EXPECT_EQ(slot->state, DragState::move);
    EnterMap(ui);
    EXPECT_EQ(slot->state, DragState::drop);
    EXPECT_TRUE(slot->DropTip->activeSelf());
    LeaveMap(ui);
    EXPECT_EQ(slot->state, DragState::move);
    const int64_t merits = Merits();
    // The pointer has left the map again, so the state is move and not drop; that is why this
    // release returns the items and earns nothing.
    Up(slot);
    Frames(3, kFrame);
    EXPECT_EQ(slot->state, DragState::none);
    EXPECT_EQ(ui->GetBag().DragSlot(), nullptr);
    EXPECT_EQ(Merits(), merits);
    EXPECT_EQ(ItemNum("ten"), 3);
    auto bag = ui->View().Bag->Slots<BagSlot>();
    ASSERT_EQ(bag.size(), 2u);
    EXPECT_EQ(bag[1]->Id(), "ten");
    EXPECT_EQ(bag[1]->Num->text, "3");
    EXPECT_TRUE(bag[1]->MainNode->activeSelf());
}

TEST_F(BagTest, ReleasingOnTheMapEarnsEveryItemsMeritAndRemovesAnEmptyStack) {
    MainUI* ui = Open({{"fish", 2}, {"big", 1}}, /*first=*/true);
    ASSERT_NE(ui, nullptr);
    ui->OnMapBtn();
    ASSERT_TRUE(ui->MapView());
    const int64_t merits = Merits();

    // The whole stack of two, so the item leaves the account.
    BagSlot* slot = Press(ui, 0);
    // 21 frames are 0.328 s, just past the first step at frame 20, so the second fish is taken and
    // no more.
    Frames(21, kFrame);
    ASSERT_EQ(slot->dragNum, 2);
    BeginDrag(slot);
    EnterMap(ui);
    // Bringing a stack over the map already ends the first-time state, before anything is
    // released.
    EXPECT_FALSE(GameBase::Instance()->Account->first());
    Up(slot);
    EXPECT_EQ(ItemNum("fish"), -1);
    // The icons fly and land at one spot; their merits rise in one tip.
    std::map<MeritTipSlot*, std::string> seen;
    // About 1.4 s, looked at frame by frame. The map keeps the last text of each tip, so a second
    // tip would show up as a second entry even if it were brief.
    for (int i = 0; i < 90; ++i) {
        Frames(1, kFrame);
        for (MeritTipSlot* tip : ui->gameObject()->GetComponentsInChildren<MeritTipSlot>()) seen[tip] = tip->Value->text;
    }
    // Two fish at 7 each, with no buffs.
    EXPECT_EQ(Merits(), merits + 14);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.begin()->second, "<color=#7AEB38>" + kw::Localization::Translate("Merit") + "+14</color>");
    ASSERT_EQ(ui->View().Bag->Count(), 1);

    // A single item shows its tip at once and lifts the title.
    slot = Press(ui, 0);
    // With the fish gone, the single "big" has moved up to index 0. No frames pass between press
    // and release, so its merit must be credited within the release itself.
    BeginDrag(slot);
    EnterMap(ui);
    Up(slot);
    EXPECT_EQ(Merits(), merits + 14 + 450);
    // 14 + 450 = 464 merits, past the 400 that 善人 needs and short of the 2000 for 信士.
    EXPECT_EQ(Battle::Instance()->CurrentMerit->ID, "善人");
    EXPECT_EQ(ItemNum("big"), -1);
    EXPECT_EQ(ui->View().Bag->Count(), 0);

    // Tips go back to their pool when their time is up.
    Frames(200, kFrame);
    EXPECT_TRUE(Tips(ui).empty());
}

TEST_F(BagTest, AStackLandsAsOneTipWhoseTotalRisesToTheSum) {
    MainUI* ui = Open({{"ten", 12}});
    ASSERT_NE(ui, nullptr);
    const int64_t merits = Merits();
    RpcData::Item* ten = GameBase::Instance()->Account->mutable_items(0);
    // DropItem is called without a press, so the test takes the stack off the account itself, as
    // the hold would have done.
    ten->set_num(0);  // the whole stack taken up by the pointer
    ui->GetBag().DropItem(ui->FlyNode()->position(), *ten, 12);
    std::set<MeritTipSlot*> tips;
    int64_t shown = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1, kFrame);
        for (MeritTipSlot* tip : ui->gameObject()->GetComponentsInChildren<MeritTipSlot>()) {
            tips.insert(tip);
            // One running value serves for all tips found, which works because the whole stack is
            // expected to share a single tip, ending at 12 × 10 = 120.
            EXPECT_GE(tip->Total, shown) << "the total only rises";
            shown = tip->Total;
        }
    }
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_EQ(shown, 120);
    EXPECT_EQ(Merits(), merits + 120);
    EXPECT_EQ(Tips(ui), std::vector<std::string>{"<color=#7AEB38>" + kw::Localization::Translate("Merit") + "+120</color>"});

    // Apart, or of the other sign, merits keep tips of their own.
    Frames(200, kFrame);
    // The old tip must be gone first, or the next merits at the same spot could be added to its
    // 120.
    ASSERT_TRUE(Tips(ui).empty());
    const kw::Vec3 at = ui->FlyNode()->position();
    // Positions are in world space while the merge distance is in the window's units, so the
    // offset is transformed first. Three times the distance is clearly too far to merge.
    const kw::Vec3 far = at + ui->transform()->TransformVector({0, 3 * Bag::TipMergeDistance, 0});
    ui->GetBag().ShowMeritTip(at, 5);
    ui->GetBag().ShowMeritTip(at, 5);
    ui->GetBag().ShowMeritTip(far, 5);
    ui->GetBag().ShowMeritTip(at, -3);
    std::vector<std::string> expected = {"+10", "+5", "-3"};
    std::vector<std::string> got = Tips(ui);
    ASSERT_EQ(got.size(), 3u);
    // The two fives at one spot make +10, the far one stays +5, and -3 stays apart for its sign.
    // Each tip is matched in the order it was made.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NE(got[i].find(expected[i]), std::string::npos) << got[i];
}

// Buffs apply one after another in list order, and a half is rounded to the even neighbour. Adding
// half works on negative merits too: -10 becomes -15, which is why both orders end alike.
TEST_F(BagTest, LiveBuffsCompoundOnTheReleasedMerit) {
    struct Case {
        std::string item;
        std::vector<std::string> buffs;
        int64_t gained;
    };
    const std::vector<Case> cases = {
        {"ten", {"general", "loach_curse"}, -15},  // 10 → 15 → −15
        {"ten", {"loach_curse", "general"}, -15},  // 10 → −10 → −15
        {"three", {"general"}, 4},                 // 4.5 goes to the even 4
        {"five", {"general"}, 8},                  // 7.5 goes to the even 8
        {"zero", {"general"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + " with " + std::to_string(c.buffs.size()) + " buffs, first " + c.buffs[0]);
        MainUI* ui = Open({{c.item, 1}});
        ASSERT_NE(ui, nullptr);
        // Buffs left by the boot would change the sums, so the list is emptied before the case's
        // own are added.
        Battle::Instance()->Buffs.clear();
        for (const auto& id : c.buffs) AddBuff(id);
        const int64_t merits = Merits();
        BagSlot* slot = Press(ui, 0);
        BeginDrag(slot);
        EnterMap(ui);
        Up(slot);
        Frames(2, kFrame);
        EXPECT_EQ(Merits(), merits + c.gained);
        if (c.gained < 0) {
            EXPECT_EQ(Tips(ui), (std::vector<std::string>{"<color=#FF9B91>" + kw::Localization::Translate("Merit") +
                                                          std::to_string(c.gained) + "</color>"}));
        }
        // A merit of zero changes nothing and must not raise a tip.
        if (c.gained == 0) {
            EXPECT_TRUE(Tips(ui).empty());
        }
        UIManager::CloseUI<MainUI>();
        TearDown();
        SetUp();
    }
}

TEST_F(BagTest, DraggingIsIgnoredWhileTheChestViewIsShown) {
    MainUI* ui = Open({{"ten", 4}});
    ASSERT_NE(ui, nullptr);
    ui->OnChestBtn();
    ASSERT_TRUE(ui->ChestView());
    // The press must be refused outright: no state change, nothing taken from the four and no
    // dragged slot. The release that follows must not add or remove a slot either.
    BagSlot* slot = Press(ui, 0);
    EXPECT_EQ(slot->state, DragState::none);
    EXPECT_EQ(ItemNum("ten"), 4);
    EXPECT_EQ(ui->GetBag().DragSlot(), nullptr);
    Up(slot);
    EXPECT_EQ(ui->View().Bag->Count(), 1);
}

}  // namespace
}  // namespace kindwater::test
