#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/ScreenGeometry.h"
#include "src/core/LoadingUI.h"
#include "src/gameplay/GuideUI.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/MapSelectUI.h"
#include "src/gameplay/WelcomeBackUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/MainUIFixture.h"

namespace kindwater::test {
namespace {

// The fixture's base title earns 5 a second up to 10 000.
class WelcomeBackTest : public MainUIFixture {
protected:
    // Starts the game as the start window does, away for the given seconds, and lets the
    // main scene load.
    MainUI* Enter(int64_t awaySeconds, int64_t power, bool firstPlay = false) {
        Battle* battle = Boot();
        if (!battle) return nullptr;
        SetRes(1, power);
        SetRes(2, 0);
        GameBase::Instance()->Account->set_first(firstPlay);  // a returning player: no tutorial
        GameBase::Instance()->Account->set_savetime(NowMs() - awaySeconds * 1000);
        battle->StartBattle();
        int frames = 0;
        Frames(120);
        while (UIManager::CheckUI<LoadingUI>() && frames++ < 600) Frames(1);
        return UIManager::GetUI<MainUI>();
    }

    static kw::Vec2 ScreenCentre(kw::Transform* t) {
        auto* rt = dynamic_cast<kw::RectTransform*>(t);
        kw::Canvas* canvas = t->GetComponentInParent<kw::Canvas>();
        return kw::ScreenBounds(kw::ScreenAffine(canvas, t), rt->rect()).center();
    }
    void Click(kw::Vec2 at) {
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Move, at, {}});
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Down, at, {}});
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Up, at, {}});
        Frames(3);
    }
    int WindowsOpened() { return log().Count(kw::LogLevel::Info, "Welcome back after"); }
};

// The tutorial covers every window: a report under it could be neither read nor closed.
TEST_F(WelcomeBackTest, APlayerStillInTheTutorialIsCreditedWithoutAReport) {
    MainUI* main = Enter(3600, 2000, true);
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(UIManager::CheckUI<WelcomeBackUI>());
    EXPECT_TRUE(UIManager::CheckUI<GuideUI>());
    EXPECT_EQ(WindowsOpened(), 0);
    EXPECT_EQ(GameBase::Instance()->GetRes(1), 10000);
}

TEST_F(WelcomeBackTest, AnAbsenceIsReportedOnceWithTheTimeThePowerAndWhenTheStoreFilled) {
    struct Case {
        int64_t away, power;
        bool shown;
        int64_t gained, filledAfter;
    };
    const Case cases[] = {
        {3600, 2000, true, 8000, 1600},  // full after (10 000 - 2 000) / 5 s
        {120, 2000, true, 600, -1},
        {61, 0, true, 305, -1},
        {60, 0, false, 0, -1},           // a minute away is credited without a window
        {3600, 10000, true, 0, 0},       // already full when the player left
        {-3600, 2000, false, 0, -1},     // clock set back
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        MainUI* main = Enter(c.away, c.power);
        ASSERT_NE(main, nullptr);
        WelcomeBackUI* ui = UIManager::GetUI<WelcomeBackUI>();
        ASSERT_EQ(ui != nullptr, c.shown);
        if (ui) {
            EXPECT_EQ(ui->Shown().seconds, c.away);
            EXPECT_EQ(ui->Shown().gained, c.gained);
            EXPECT_EQ(ui->Shown().filledAfter, c.filledAfter);
            EXPECT_EQ(WindowsOpened(), 1);
            EXPECT_FALSE(ui->Away->text.empty());
            EXPECT_NE(ui->Full->text.find(c.filledAfter < 0 ? "not full" : "full"), std::string::npos)
                << ui->Full->text;
        }
    }
}

TEST_F(WelcomeBackTest, TheMainWindowTakesNoInputUntilTheReportIsClosed) {
    MainUI* main = Enter(3600, 0);
    ASSERT_NE(main, nullptr);
    WelcomeBackUI* ui = UIManager::GetUI<WelcomeBackUI>();
    ASSERT_NE(ui, nullptr);
    kw::Vec2 mapBtn = ScreenCentre(main->View().MapBtn->transform());
    Click(mapBtn);
    EXPECT_FALSE(UIManager::CheckUI<MapSelectUI>()) << "the click fell on the report's background";
    EXPECT_TRUE(UIManager::CheckUI<WelcomeBackUI>());

    Click(ScreenCentre(ui->OkBtn->transform()));
    Frames(30);  // the close fade
    EXPECT_FALSE(UIManager::CheckUI<WelcomeBackUI>());
    Click(mapBtn);
    EXPECT_TRUE(UIManager::CheckUI<MapSelectUI>());
    EXPECT_EQ(WindowsOpened(), 1);
}

TEST_F(WelcomeBackTest, AFrameGapIsCreditedByTheOfflineRuleAndReportedTheSameWay) {
    MainUI* main = Enter(0, 1000);
    ASSERT_NE(main, nullptr);
    ASSERT_FALSE(UIManager::CheckUI<WelcomeBackUI>());
    const int64_t before = Power();

    // Ten seconds stopped: credited as ten seconds, not one tick, and no window.
    // The regular tick is kept out of the frames that see the gap.
    Battle* battle = Battle::Instance();
    battle->cacheTime = 0;
    now = now.AddSeconds(10);
    Frames(1);
    EXPECT_EQ(Power(), before + 50);
    EXPECT_FALSE(UIManager::CheckUI<WelcomeBackUI>());

    // Two hours asleep: capped, and reported.
    battle->cacheTime = 0;
    now = now.AddSeconds(7200);
    Frames(1);
    EXPECT_EQ(Power(), 10000);
    WelcomeBackUI* ui = UIManager::GetUI<WelcomeBackUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Shown().seconds, 7200);
    EXPECT_EQ(ui->Shown().gained, 10000 - before - 50);
    EXPECT_EQ(ui->Shown().filledAfter, (10000 - before - 50 + 4) / 5);

    // A second gap while the report is open joins it: still one window.
    now = now.AddSeconds(600);
    Frames(1);
    EXPECT_EQ(UIManager::GetUI<WelcomeBackUI>(), ui);
    EXPECT_EQ(ui->Shown().seconds, 7800);
    EXPECT_EQ(WindowsOpened(), 2) << "the shown report was refreshed, not opened again";
    EXPECT_EQ(log().Count(kw::LogLevel::Info, "Frame gap of"), 3);
}

}  // namespace
}  // namespace kindwater::test
