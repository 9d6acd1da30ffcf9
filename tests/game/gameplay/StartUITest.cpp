/*
 * Follows the game from boot to the first press of the start button. Boot opens the tips and the
 * start window but does not start the battle; the press does that, credits the time away and leads
 * through the scenes to the main window. Other tests cover the build where the press only begins a
 * check, the placing of a tip under its node, and the first windows changing language after they
 * have opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/PointerInput.h"
#include "src/gameplay/MainTipUI.h"
#include "src/gameplay/StartUI.h"
#include "src/ui/framework/UIManager.h"
#include "src/gameplay/MainUI.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

class StartUITest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The click position below is fixed for this size: 540 is half the width, and 960 - 430 =
        // 530 lies 430 pixels below the middle, counted from the bottom edge.
        kw::Screen::SetSize(1080, 1920);
    }

    // A mouse click at a screen point (origin bottom-left), through the event system.
    void Click(kw::Vec2 at) {
        // The three samples go in together and are taken up by the single frame that follows. The
        // same pointer id and position tie them into one click.
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Move, at, {}});
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Down, at, {}});
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Up, at, {}});
        Frames(1);
    }
    // The start button's centre on a 1080 × 1920 screen.
    void ClickStart() { Click({540, 960 - 430}); }
};

TEST_F(StartUITest, StartUpOpensTheTopTipsAndTheStartWindowWithoutStartingTheGame) {
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    auto* tips = UIManager::GetUI<MainTipUI>();
    auto* start = UIManager::GetUI<StartUI>();
    ASSERT_NE(tips, nullptr);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->Start.Get(), nullptr);
    EXPECT_FALSE(battle->Started());
    // Window ids are compared as an order of opening, so the smaller one came first.
    EXPECT_LT(tips->ID, start->ID) << "the tips are opened first";
}

TEST_F(StartUITest, OnePressEntersTheGameAndASecondPressChangesNothing) {
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    std::vector<std::string> scenes;
    // Set before the press so that the first scene change is recorded too; the order of the names
    // is checked at the end.
    kw::SceneManager::OnSceneLoaded() = [&](kw::Scene* s) { scenes.push_back(s->name()); };
    SetRes(1, 0);
    SetRes(2, 0);
    // Sixty seconds away at 5 a second give 300, and as the power was set to 0 above, the check
    // after the press can ask for exactly that.
    GameBase::Instance()->Account->set_savetime(NowMs() - 60 * 1000);  // 凡人: 5 a second

    ClickStart();
    EXPECT_TRUE(battle->Started());
    EXPECT_EQ(Power(), 300);
    // The start window stays open behind the game, so its button can still be pressed and must not
    // credit the time again.
    ClickStart();
    EXPECT_EQ(Power(), 300) << "the time away is credited once";
    Frames(120);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Load", "Main"}));
    EXPECT_TRUE(UIManager::CheckUI<MainUI>());
    EXPECT_NE(UIManager::GetUI<StartUI>(), nullptr) << "the game never closes the start window";
}

TEST_F(StartUITest, TheMainlandBuildOnlyStartsTheAntiAddictionCheck) {
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    // Set after Boot and before the press, where the choice between starting the game and starting
    // the check is made.
    GameBase::Instance()->IsChina = true;
    UIManager::GetUI<StartUI>()->OnStartPressed();
    EXPECT_FALSE(battle->Started());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "开始防沉迷"));
    // Half a second more shows that the game does not start late by itself either.
    Frames(30);
    EXPECT_FALSE(battle->Started());
    EXPECT_EQ(kw::SceneManager::GetActiveScene()->name(), "Start");
}

TEST_F(StartUITest, ATipSitsUnderTheNodeAtItsOriginAndAMissingOneAddsNothing) {
    ASSERT_NE(Boot(), nullptr);
    auto* tips = UIManager::GetUI<MainTipUI>();
    ASSERT_NE(tips, nullptr);
    ASSERT_NE(tips->Node.Get(), nullptr);
    kw::Transform* node = tips->Node.Get();
    // Counted first, because the checks are about the change and not about what the node already
    // holds.
    const int before = node->childCount();

    kw::GameObject* tip = tips->SetTip("Health");
    ASSERT_NE(tip, nullptr);
    kw::Transform* t = tip->transform();
    EXPECT_EQ(t->parent(), node);
    EXPECT_EQ(t->localPosition(), (kw::Vec3{0, 0, 0}));
    EXPECT_EQ(t->localScale(), (kw::Vec3{1, 1, 1}));
    EXPECT_EQ(t->localRotation(), kw::Quat::Identity());
    EXPECT_EQ(node->childCount(), before + 1);

    // The count must still be one above the start, so a name that is not found leaves no empty
    // child behind.
    EXPECT_EQ(tips->SetTip("NoSuchTip"), nullptr);
    EXPECT_EQ(node->childCount(), before + 1);
}

// The first windows open before the save is read; once its language is known they show it,
// as a player in that language expects from the first screen on.
TEST_F(StartUITest, TheFirstWindowsFollowTheLanguageTheSaveBrings) {
    ::setenv("KINDWATER_REGION", "JP", 1);  // a new account in Japanese
    // Differs from the Japanese that the account will bring, so the windows have something to
    // change.
    kw::Localization::SetLanguage("zh-CN");
    Battle* battle = Boot();
    ::unsetenv("KINDWATER_REGION");
    // The region variable is cleared before this check, because a failed ASSERT leaves the test at
    // once and would carry the region into later tests.
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(kw::Localization::CurrentLanguage(), "ja");
    Frames(1);
    const auto texts = [](UIBase* window) {
        std::vector<std::string> out;
        // The argument true includes inactive objects, so texts that are hidden at the moment are
        // found as well.
        for (kw::Text* t : window->gameObject()->GetComponentsInChildren<kw::Text>(true)) out.push_back(t->text);
        return out;
    };
    // Translates the term at the time of the call, so the same check serves each language. One
    // text that matches in full is enough.
    const auto shows = [&](UIBase* window, const char* term) {
        const auto all = texts(window);
        return std::find(all.begin(), all.end(), kw::Localization::Translate(term)) != all.end();
    };
    EXPECT_TRUE(shows(UIManager::GetUI<StartUI>(), "Start.Button"));
    EXPECT_TRUE(shows(UIManager::GetUI<MainTipUI>(), "Tip.Health.Title"));

    // And again when the player picks another language.
    kw::Localization::SetLanguage("en");
    // The windows are the ones opened at boot, and one frame must be enough for their texts to
    // follow.
    Frames(1);
    EXPECT_TRUE(shows(UIManager::GetUI<StartUI>(), "Start.Button"));
    EXPECT_TRUE(shows(UIManager::GetUI<MainTipUI>(), "Tip.Health.Title"));
}

}  // namespace
}  // namespace kindwater::test
