#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "src/GameSetup.h"
#include "src/gameplay/Bag.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

constexpr const char* kItems = "fish|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|7,7,7,7,7,7|100\n";
constexpr int kStack = 10;

// Creatures taken into the pointer are still the player's: a save made while they are held,
// and closing the game while holding, keep the whole stack.
class HeldItemsSaveTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        kw::Screen::SetSize(1080, 1920);
        UseTables({{"ItemCfg", kItems}});
    }

    // Enters the game from the start screen with a stack of fish in the bag and presses it,
    // holding until more than one is taken.
    BagSlot* EnterAndHold() {
        main = EnterWithStack("fish", kStack);
        if (!main) return nullptr;
        BagSlot* slot = main->View().Bag->Slots<BagSlot>().at(0);
        kw::PointerEventData e;
        slot->gameObject()->GetComponent<kw::EventTrigger>()->OnPointerDown(e);
        Frames(30, 1.f / 64.f);
        return slot;
    }

    static int Live() { return GameBase::Instance()->Account->items(0).num(); }
    int Saved() {
        auto saved = SavedAccount();
        return saved && saved->items_size() == 1 ? saved->items(0).num() : -1;
    }

    MainUI* main = nullptr;
};

TEST_F(HeldItemsSaveTest, ASaveWhileHoldingWritesTheWholeStack) {
    BagSlot* held = EnterAndHold();
    ASSERT_NE(held, nullptr);
    ASSERT_GT(held->dragNum, 1);
    ASSERT_LT(Live(), kStack) << "taking subtracts from the live stack";
    const size_t before = login->saves.size();
    now = now.AddSeconds(1);
    Frames(1, 1.f);  // the tick's save, with the stack still held
    ASSERT_GT(login->saves.size(), before);
    EXPECT_EQ(Saved(), kStack);
    EXPECT_NE(held->state, DragState::none) << "the save leaves the drag as it was";
    EXPECT_EQ(Live() + held->dragNum, kStack);
}

TEST_F(HeldItemsSaveTest, ClosingWhileHoldingPutsTheStackBackFirst) {
    BagSlot* held = EnterAndHold();
    ASSERT_NE(held, nullptr);
    ASSERT_GT(held->dragNum, 1);
    ShutDownGame(false);
    EXPECT_EQ(Saved(), kStack);
    EXPECT_EQ(Live(), kStack);
    EXPECT_EQ(main->GetBag().DragSlot(), nullptr);
    ASSERT_EQ(main->View().Bag->Count(), 1);
    EXPECT_EQ(main->View().Bag->Slots<BagSlot>().at(0)->Num->text, std::to_string(kStack));
}

}  // namespace
}  // namespace kindwater::test
