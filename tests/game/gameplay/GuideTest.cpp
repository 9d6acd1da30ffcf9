/*
 * Checks the tutorial at two levels. The layout tests call GuideUI::Place and TipCentre as plain
 * functions on a 1080 by 1920 canvas, with y growing upwards. The others boot a first play, press
 * the real buttons by object name and compare the step number in Guide with what GuideUI shows.
 * Chest steps need Settle between a press and the checks, because the guide waits for the opening
 * to finish.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "src/gameplay/Guide.h"
#include "src/gameplay/GuideUI.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/MapSelectUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

void ExpectBox(const GuideUI::Box& b, kw::Vec2 centre, kw::Vec2 size, const char* what) {
    EXPECT_FLOAT_EQ(b.centre.x, centre.x) << what;
    EXPECT_FLOAT_EQ(b.centre.y, centre.y) << what;
    EXPECT_FLOAT_EQ(b.size.x, size.x) << what;
    EXPECT_FLOAT_EQ(b.size.y, size.y) << what;
}

// The panels above and below span the full width, and those at the sides are only as tall as the
// target, so nothing overlaps. For the centred target the top edge is 960 + 50 = 1010, which
// leaves 1920 - 1010 = 910 above it, centred at 1465. At the corner the left edge is 0, so the
// left panel has no width.
TEST(GuideLayoutTest, FourPanelsSurroundTheTargetAndTheFrameCoversIt) {
    struct Case {
        kw::Vec2 p, size;
        GuideUI::Box above, below, left, right;
    };
    const Case cases[] = {
        // centred target
        {{540, 960}, {200, 100},
         {{540, 1465}, {1080, 910}}, {{540, 455}, {1080, 910}},
         {{220, 960}, {440, 100}}, {{860, 960}, {440, 100}}},
        // target touching the bottom-left corner: the panels below and left are empty
        {{100, 50}, {200, 100},
         {{540, 1010}, {1080, 1820}}, {{540, 0}, {1080, 0}},
         {{0, 50}, {0, 100}}, {{640, 50}, {880, 100}}},
    };
    for (const Case& c : cases) {
        const GuideUI::Layout l = GuideUI::Place({1080, 1920}, c.p, c.size, {600, 150});
        ExpectBox(l.panels[0], c.above.centre, c.above.size, "above");
        ExpectBox(l.panels[1], c.below.centre, c.below.size, "below");
        ExpectBox(l.panels[2], c.left.centre, c.left.size, "left");
        ExpectBox(l.panels[3], c.right.centre, c.right.size, "right");
        ExpectBox(l.frame, c.p, c.size, "frame");
    }
}

// The tip keeps 20 units from either side. At width 600 its centre stays between 300 + 20 = 320
// and 1080 - 300 - 20 = 760. At width 1200 the right rule asks for 460 and the left for 620; the
// left one wins, so the start of the text stays on the canvas.
TEST(GuideLayoutTest, TipBoxSitsBelowTheTargetAndStaysOnTheCanvas) {
    struct Case {
        float targetX, tipWidth, expectedX;
    };
    const Case cases[] = {
        {540, 600, 540},   // fits: centred under the target
        {1000, 600, 760},  // would run off the right edge
        {100, 600, 320},   // would run off the left edge
        {540, 1200, 620},  // wider than the canvas: the left rule wins
    };
    for (const Case& c : cases) {
        const GuideUI::Layout l = GuideUI::Place({1080, 1920}, {c.targetX, 960}, {200, 100}, {c.tipWidth, 150});
        EXPECT_FLOAT_EQ(l.tip.x, c.expectedX) << c.targetX << " / " << c.tipWidth;
        EXPECT_FLOAT_EQ(l.tip.y, 960 - 75 - 50 - 20) << "20 units below the target";
    }
}

// The distance between centres is half the tip, half the target and a gap: 75 + 68 + 20 = 163. A
// target at 100 would put the tip at -63, so it flips to 263. One at 1850 with the tip asked for
// above would reach 2013, so it flips to 1687.
TEST(GuideLayoutTest, ATipThatWouldLeaveTheScreenGoesToTheOtherSideOfItsTarget) {
    const struct {
        float targetY;
        bool above;
        float expectedY;
    } cases[] = {
        {100, false, 100 + 75 + 68 + 20},    // a button at the bottom edge: above it
        {960, false, 960 - 75 - 68 - 20},    // room below: below
        {960, true, 960 + 75 + 68 + 20},     // asked for above
        {1850, true, 1850 - 75 - 68 - 20},   // no room above: below
    };
    for (const auto& c : cases) {
        const kw::Vec2 tip = GuideUI::TipCentre({1080, 1920}, {540, c.targetY}, {300, 136}, {600, 150}, c.above);
        EXPECT_FLOAT_EQ(tip.y, c.expectedY) << c.targetY << (c.above ? " above" : " below");
        EXPECT_GE(tip.y - 75, 0);
        EXPECT_LE(tip.y + 75, 1920);
    }
}

class GuideTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        kw::Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        BattleFixture::TearDown();
    }
    // The first-play flag has to be set before the main window opens, or no guide would start.
    MainUI* OpenFirstPlay() {
        if (!Boot()) return nullptr;
        GameBase::Instance()->Account->set_first(true);
        Battle::Instance()->UpdateLevel();
        MainUI* ui = UIManager::OpenUI<MainUI>();
        Frames(12);  // past the overlay's layout delay
        return ui;
    }
    // Lets the opened chest's icons land and the next step lay out.
    void Settle(MainUI& main, Guide& guide) {
        // Waits while the chest is busy or the guide's timer still runs. The limit of 900 frames
        // lets a step that never ends fail in the next check instead of hanging the test.
        for (int i = 0; i < 900 && (main.Busy() || guide.FreshTime > 0); ++i) Frames(1);
        Frames(12);
    }
    static bool On(const kw::Ref<kw::Transform>& t) { return t && t->gameObject()->activeInHierarchy(); }
    // Runs the click handler directly, without any pointer input, so a panel lying over the button
    // does not stop it. The button may sit on the named object or on a child. A failed ASSERT ends
    // only this helper, and the test carries on.
    static void Press(const std::string& name) {
        kw::GameObject* go = kw::GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        kw::Button* b = go->GetComponent<kw::Button>();
        if (!b) b = go->GetComponentInChildren<kw::Button>();
        ASSERT_NE(b, nullptr) << name;
        b->onClick.Invoke();
    }
    // The step is shown: panels and tip up, the screen blocker down, the frame on the target.
    void ExpectShown(GuideUI& ui, const std::string& target) {
        EXPECT_FALSE(On(ui.Mask));
        // Asserted before the loop, which would pass on an empty list.
        ASSERT_EQ(ui.MaskImage.size(), 4u);
        for (auto& panel : ui.MaskImage) EXPECT_TRUE(On(panel));
        EXPECT_TRUE(On(ui.TextNode));
        EXPECT_TRUE(On(ui.BtnMask));
        ASSERT_TRUE(ui.rect);
        EXPECT_EQ(ui.rect->gameObject()->name(), target);
    }
};

TEST_F(GuideTest, WalksFromTheChestThroughTheMapChoiceToTheDragHint) {
    MainUI* main = OpenFirstPlay();
    ASSERT_NE(main, nullptr);
    Guide* guide = main->View().Guide;
    ASSERT_NE(guide, nullptr);
    GuideUI* ui = UIManager::GetUI<GuideUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(guide->Id, 1);
    ExpectShown(*ui, "ChestSlot(Clone)");
    EXPECT_EQ(ui->Tip->text, kw::Localization::Translate("Guide.Step1"));
    EXPECT_EQ(ui->transform()->Find("guideBG") && ui->transform()->Find("guideBG")->gameObject()->activeSelf(), false)
        << "the backdrop would swallow the press on the target";

    // The frame sits over the target in canvas units.
    auto* target = dynamic_cast<kw::RectTransform*>(ui->rect.Get());
    // Both positions go through the same conversion, so they can be compared although the two
    // objects have different parents.
    const kw::Vec2 p = ui->GetScreenPosition(*target);
    const kw::Vec2 f = ui->GetScreenPosition(*ui->BtnMask);
    EXPECT_NEAR(p.x, f.x, 0.5f);
    EXPECT_NEAR(p.y, f.y, 0.5f);

    Press("ChestSlot(Clone)");
    EXPECT_TRUE(On(ui->Mask)) << "blocked while the chest opens";
    for (auto& panel : ui->MaskImage) EXPECT_FALSE(On(panel));
    Settle(*main, *guide);
    EXPECT_EQ(guide->Id, 2);
    ExpectShown(*ui, "ChestSlot(Clone)");
    EXPECT_EQ(ui->Tip->text, kw::Localization::Translate("Guide.Step2"));

    Press("ChestSlot(Clone)");
    Settle(*main, *guide);
    EXPECT_EQ(guide->Id, 3);
    ExpectShown(*ui, "MapBtn");
    auto* tipBox = dynamic_cast<kw::RectTransform*>(ui->TextNode.Get());
    ASSERT_NE(tipBox, nullptr);
    // Takes the position as the centre of the tip and asks that half its size on every side stays
    // within the canvas.
    const auto onCanvas = [&] {
        const kw::Vec2 at = ui->GetScreenPosition(*tipBox), size = tipBox->rect().size();
        const kw::Vec2 canvas = ui->CanvasSize();
        return at.y - size.y / 2 >= 0 && at.y + size.y / 2 <= canvas.y && at.x - size.x / 2 >= 0 &&
               at.x + size.x / 2 <= canvas.x;
    };
    EXPECT_TRUE(onCanvas()) << "the tip of the button at the bottom edge is on the screen";
    EXPECT_GT(ui->GetScreenPosition(*tipBox).y, ui->GetScreenPosition(*ui->rect).y) << "above the button";

    Press("MapBtn");
    EXPECT_EQ(guide->Id, 4) << "advances at once";
    ASSERT_NE(UIManager::GetUI<MapSelectUI>(), nullptr);
    Frames(12);
    ExpectShown(*ui, "MapPosSlot1");
    // The map choice opened after the overlay, so the overlay has to be ordered above it to keep
    // its panels and tip in sight.
    EXPECT_GT(ui->SortingOrder(), UIManager::GetUI<MapSelectUI>()->SortingOrder()) << "the overlay stays on top";

    Press("MapPosSlot1");
    EXPECT_EQ(guide->Id, 5);
    Frames(12);
    // The last step has no target to frame, so the panels, blocker and frame are all down and only
    // the tip and the drag hint show. ExpectShown does not fit here.
    for (auto& panel : ui->MaskImage) EXPECT_FALSE(On(panel));
    EXPECT_FALSE(On(ui->Mask));
    EXPECT_FALSE(On(ui->BtnMask));
    EXPECT_TRUE(On(ui->DragTip));
    // The last step says what to do, in words, not a raw term.
    EXPECT_TRUE(On(ui->TextNode));
    EXPECT_EQ(ui->Tip->text, kw::Localization::Translate("Guide.Step5"));
    EXPECT_TRUE(onCanvas());
    kw::Text* dragHint = ui->DragTip->gameObject()->GetComponentInChildren<kw::Text>();
    ASSERT_NE(dragHint, nullptr);
    EXPECT_EQ(dragHint->text, kw::Localization::Translate("Guide.Drag"));
    // If the key had no translation and came back unchanged, the comparison above would still
    // hold; this catches that.
    EXPECT_NE(dragHint->text, "Guide.Drag");

    // Ends the tutorial: the first-play flag is cleared and the overlay closes. The guide object
    // is still used below to show that later presses no longer move its step.
    guide->OnFirstRelease();
    Frames(2);
    EXPECT_FALSE(GameBase::Instance()->Account->first());
    EXPECT_EQ(UIManager::GetUI<GuideUI>(), nullptr);
    UIManager::CloseUI<MapSelectUI>();
    main->OnChestBtn();
    Press("ChestSlot(Clone)");
    Settle(*main, *guide);
    EXPECT_EQ(guide->Id, 5) << "the actions it added do nothing once it is over";
}

TEST_F(GuideTest, PressingTheChestAgainLaterDoesNotSkipAStep) {
    MainUI* main = OpenFirstPlay();
    ASSERT_NE(main, nullptr);
    Guide* guide = main->View().Guide;
    ASSERT_NE(guide, nullptr);
    Press("ChestSlot(Clone)");
    Settle(*main, *guide);
    Press("ChestSlot(Clone)");
    Settle(*main, *guide);
    ASSERT_EQ(guide->Id, 3);
    // The chest moved steps 1 and 2 on, so a handler left over from them would show up here as
    // step 4.
    Press("ChestSlot(Clone)");
    Settle(*main, *guide);
    EXPECT_EQ(guide->Id, 3) << "only the map button moves step 3 on";
}

TEST_F(GuideTest, StaysBlockedWhileIconsFlyThenShowsTheNextStep) {
    MainUI* main = OpenFirstPlay();
    ASSERT_NE(main, nullptr);
    Guide* guide = main->View().Guide;
    GuideUI* ui = UIManager::GetUI<GuideUI>();
    ASSERT_TRUE(guide && ui && main->View().FlyItemNode);
    // An active child of the fly node counts as an icon still on its way, which holds the guide at
    // step 1 for as long as the test wants.
    kw::GameObject* icon = kw::GameObject::Create("FlyingIcon");
    icon->transform()->SetParent(main->View().FlyItemNode, false);

    Press("ChestSlot(Clone)");
    Frames(120);
    EXPECT_EQ(guide->Id, 1);
    EXPECT_TRUE(On(ui->Mask)) << "still blocked";
    EXPECT_FALSE(On(ui->TextNode));

    // Switching the icon off is enough to count as landed; it need not be destroyed.
    icon->SetActive(false);
    Settle(*main, *guide);
    EXPECT_EQ(guide->Id, 2);
    ExpectShown(*ui, "ChestSlot(Clone)");
}

TEST_F(GuideTest, AStepWithoutARowShowsNothing) {
    MainUI* main = OpenFirstPlay();
    ASSERT_NE(main, nullptr);
    Guide* guide = main->View().Guide;
    GuideUI* ui = UIManager::GetUI<GuideUI>();
    ASSERT_TRUE(guide && ui);
    // No step has this number, so invoking it must neither fail nor move the guide. The overlay
    // goes on showing step 1, with the chest as its target.
    guide->Id = 41;
    guide->OnInvoke();
    Frames(12);
    ExpectShown(*ui, "ChestSlot(Clone)");
    EXPECT_EQ(guide->Id, 41);
}

}  // namespace
}  // namespace kindwater::test
