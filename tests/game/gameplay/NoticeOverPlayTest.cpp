// A notice on screen never gets in the way of play: its tap catcher lies over the whole screen,
// yet a stack pressed, held and dragged under it is released on the water as without it, whether
// the notice was there before the press, came in the middle of the drag, or timed out during a
// long hold.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "src/core/LoadingUI.h"
#include "src/gameplay/Autoplay.h"
#include "src/gameplay/Bag.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/MainUI.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/ui/framework/EventPasser.h"
#include "src/ui/framework/PopInfoUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

constexpr const char* kItems = "fish|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|7,7,7,7,7,7|100\n";
constexpr int kStack = 10;

class NoticeOverPlayTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        kw::Screen::SetSize(1080, 1920);
        UseTables({{"ItemCfg", kItems}});
    }

    MainUI* EnterWithAStack() {
        return EnterWithStack("fish", kStack);
    }

    static void Pointer(kw::PointerSample::Phase phase, kw::Vec2 at) {
        kw::PointerInput::Queue({-1, phase, at, {}});
    }
    static void SendNotice() {
        MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, std::string("Not enough power"),
                                            eInfoType::normal);
    }
    // Press the stack, hold, drag it onto the water in steps and let go; midway runs halfway.
    template <class F>
    void DragOntoTheWater(MainUI& main, float holdSeconds, F midway) {
        kw::UIRenderer::PrepareCanvases();
        kw::Vec2 from, to;
        ASSERT_TRUE(Autoplay::ScreenCentre(*main.View().Bag->Slots<BagSlot>().at(0), from));
        ASSERT_TRUE(Autoplay::ScreenCentre(*main.View().MapGrid, to));
        Pointer(kw::PointerSample::Phase::Move, from);
        Frames(1, 1.f / 64.f);

        Pointer(kw::PointerSample::Phase::Down, from);
        Frames(static_cast<int>(holdSeconds * 64), 1.f / 64.f);

        for (int i = 1; i <= 8; ++i) {
            const float t = i / 8.f;
            Pointer(kw::PointerSample::Phase::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Frames(2, 1.f / 64.f);
            if (i == 4) midway();
        }
        Pointer(kw::PointerSample::Phase::Up, to);
        Frames(3 * 64, 1.f / 64.f);  // the merit tips land
    }
    static int Left() {
        const auto& items = GameBase::Instance()->Account->items();
        return items.empty() ? 0 : items.Get(0).num();
    }
};

enum class When { never, beforeThePress, midDrag, timesOutDuringTheHold };

class NoticeOverPlayWhen : public NoticeOverPlayTest, public ::testing::WithParamInterface<When> {};

TEST_P(NoticeOverPlayWhen, AStackDraggedOntoTheWaterIsReleased) {
    MainUI* main = EnterWithAStack();
    ASSERT_NE(main, nullptr);
    const int64_t merits = GameBase::Instance()->GetRes(Battle::ResType_merits);
    if (GetParam() == When::beforeThePress || GetParam() == When::timesOutDuringTheHold) {
        SendNotice();
        Frames(2, 1.f / 64.f);
        PopInfoUI* window = UIManager::GetUI<PopInfoUI>();
        ASSERT_TRUE(window && window->Bg && window->Bg->gameObject()->activeInHierarchy());
    }
    // Past the notice's time and its quiet spell: the window would have closed under the pointer.
    const float hold = GetParam() == When::timesOutDuringTheHold ? 6.f : 0.5f;
    DragOntoTheWater(*main, hold, [&] {
        if (GetParam() == When::midDrag) SendNotice();
    });
    EXPECT_EQ(main->GetBag().DragSlot(), nullptr) << "no stack is left in the pointer";
    EXPECT_LT(Left(), kStack - 1) << "the hold took several and they left the bag";
    EXPECT_GT(GameBase::Instance()->GetRes(Battle::ResType_merits), merits) << "they were released for merits";
    for (BagSlot* slot : main->View().Bag->Slots<BagSlot>()) EXPECT_EQ(slot->state, DragState::none);
}

INSTANTIATE_TEST_SUITE_P(Notices, NoticeOverPlayWhen,
                         ::testing::Values(When::never, When::beforeThePress, When::midDrag,
                                           When::timesOutDuringTheHold),
                         [](const auto& info) {
                             switch (info.param) {
                             case When::never: return std::string("NoNotice");
                             case When::beforeThePress: return std::string("NoticeBeforeThePress");
                             case When::midDrag: return std::string("NoticeMidDrag");
                             case When::timesOutDuringTheHold: return std::string("NoticeTimesOutDuringTheHold");
                             }
                             return std::string("Unknown");
                         });

}  // namespace
}  // namespace kindwater::test
