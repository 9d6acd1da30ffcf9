// A stack dragged from the bag stays under the pointer in a window of any size, and a quick
// flick that reaches the water before the drag has begun is still released there.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UIRenderer.h"
#include "src/core/LoadingUI.h"
#include "src/gameplay/Autoplay.h"
#include "src/gameplay/Bag.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

// All six merits are the same positive number, so the gain the flick test looks for does not
// depend on which of them is read.
constexpr const char* kItems = "fish|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|7,7,7,7,7,7|100\n";
constexpr int kStack = 10;
// 1/64 is exact in binary, so frame times add up without rounding and 64 steps make exactly one
// second.
constexpr float kStep = 1.f / 64.f;

class BagDragTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The table must be in place before EnterWithStack asks for "fish".
        UseTables({{"ItemCfg", kItems}});
    }

    // Sets the window size before entering the battle. The result is null when entering fails, so
    // callers assert it before use.
    MainUI* EnterWithAStack(int width, int height) {
        kw::Screen::SetSize(width, height);
        MainUI* main = EnterWithStack("fish", kStack);
        if (!main) return nullptr;
        // Needed because the tests go on to ask for screen positions without running a frame of
        // their own first.
        kw::UIRenderer::PrepareCanvases();
        return main;
    }
    // The sample is only queued and takes effect when frames run, so each call is followed by
    // Frames.
    static void Pointer(kw::PointerSample::Phase phase, kw::Vec2 at) { kw::PointerInput::Queue({-1, phase, at, {}}); }
    static int Left() {
        const auto& items = GameBase::Instance()->Account->items();
        // The item list may be empty, in which case Get(0) would be out of range and nothing is
        // left anyway.
        return items.empty() ? 0 : items.Get(0).num();
    }
};

TEST_F(BagDragTest, TheStackStaysUnderThePointerInWindowsOfEverySize) {
    const struct {
        // All three are close to 9:16, at about 1, 0.48 and 1.5 times the first size. A drag that
        // ignored the canvas scale would drift from the pointer in the second and third.
        int width, height;
    } windows[] = {{1080, 1920}, {518, 921}, {1620, 2880}};
    bool first = true;
    for (const auto& w : windows) {
        SCOPED_TRACE(w.width);
        if (!first) {
            // The framework calls SetUp and TearDown once per test, so each further size rebuilds
            // the fixture by hand. The last round is left for the framework to tear down.
            TearDown();
            SetUp();
        }
        first = false;
        MainUI* main = EnterWithAStack(w.width, w.height);
        ASSERT_NE(main, nullptr);
        BagSlot* slot = main->View().Bag->Slots<BagSlot>().at(0);
        kw::Vec2 from, to, at;
        ASSERT_TRUE(Autoplay::ScreenCentre(*slot, from));
        ASSERT_TRUE(Autoplay::ScreenCentre(*main->View().MapGrid, to));
        Pointer(kw::PointerSample::Phase::Move, from);
        Frames(1, kStep);
        Pointer(kw::PointerSample::Phase::Down, from);
        Frames(2, kStep);
        // Eight moves, each an eighth of the way; at i = 8, t is exactly 1 and the pointer is on
        // the target.
        for (int i = 1; i <= 8; ++i) {
            const float t = i / 8.f;
            Pointer(kw::PointerSample::Phase::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Frames(2, kStep);
        }
        // Read before the button goes up, because the drag slot is null again once the stack is
        // released.
        BagSlot* held = main->GetBag().DragSlot();
        ASSERT_NE(held, nullptr);
        ASSERT_TRUE(Autoplay::ScreenCentre(*held, at));
        // Where the pointer took hold of it, give or take a pixel of rounding.
        EXPECT_NEAR(at.x, to.x, 1.5f);
        EXPECT_NEAR(at.y, to.y, 1.5f);
        Pointer(kw::PointerSample::Phase::Up, to);
        Frames(3, kStep);
    }
}

TEST_F(BagDragTest, AFlickThatReachesTheWaterInOneMoveIsReleased) {
    MainUI* main = EnterWithAStack(518, 921);
    ASSERT_NE(main, nullptr);
    const int64_t merits = GameBase::Instance()->GetRes(Battle::ResType_merits);
    kw::Vec2 from, to;
    ASSERT_TRUE(Autoplay::ScreenCentre(*main->View().Bag->Slots<BagSlot>().at(0), from));
    ASSERT_TRUE(Autoplay::ScreenCentre(*main->View().MapGrid, to));
    Pointer(kw::PointerSample::Phase::Move, from);
    Frames(1, kStep);
    Pointer(kw::PointerSample::Phase::Down, from);
    Frames(2, kStep);
    Pointer(kw::PointerSample::Phase::Move, to);  // the first move is already over the water
    Frames(2, kStep);
    Pointer(kw::PointerSample::Phase::Up, to);
    // Three seconds of game time let the release play out before the stack and the merits are
    // read.
    Frames(3 * 64, kStep);
    EXPECT_EQ(main->GetBag().DragSlot(), nullptr);
    // Exactly one of the ten is used. A flick that was lost would leave all ten and the merits
    // unchanged.
    EXPECT_EQ(Left(), kStack - 1);
    EXPECT_GT(GameBase::Instance()->GetRes(Battle::ResType_merits), merits);
}

}  // namespace
}  // namespace kindwater::test
