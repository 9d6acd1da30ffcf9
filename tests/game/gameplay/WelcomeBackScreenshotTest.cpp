/*
 * Starts the game as if the player had been away for two hours, takes a screenshot of the report
 * and checks that its lines lie inside the panel. English and Chinese run in one test, with the
 * fixture torn down and set up again in between so the second starts from a fresh account. Panel
 * and glyph corners are both compared in screen space.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenGeometry.h"
#include "src/core/LoadingUI.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/PlayerSettings.h"
#include "src/gameplay/WelcomeBackUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

class WelcomeBackScreenshotTest : public ScreenshotFixture {
protected:
    // The size is set here and not in the test, so the second language, which calls SetUp again,
    // gets the same portrait screen.
    void SetUp() override {
        ScreenshotFixture::SetUp();
        kw::Screen::SetSize(1080, 1920);
    }
    static kw::Rect Bounds(kw::Transform* t) {
        kw::Canvas* canvas = t->GetComponentInParent<kw::Canvas>();
        return kw::ScreenBounds(kw::ScreenAffine(canvas, t), t->AsRect()->rect());
    }
};

TEST_F(WelcomeBackScreenshotTest, TheReportOfTwoHoursAwayFitsItsPanelInEnglishAndChinese) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen video";
    for (auto [lang, shot] : {std::pair{RpcData::EN, "welcome-back-report"}, std::pair{RpcData::CN, "welcome-back-report-zh"}}) {
        SCOPED_TRACE(shot);
        if (lang != RpcData::EN) {
            TearDown();
            SetUp();
            // The first start has already shown that offscreen video works, so a failure here is
            // an error and no reason to skip.
            ASSERT_TRUE(StartBackend());
        }
        Battle* battle = Boot();
        ASSERT_NE(battle, nullptr);
        RpcData::Account& a = *GameBase::Instance()->Account;
        a.set_first(false);
        (*a.mutable_resources())[Battle::ResType_power] = 2000;
        // Two hours are 7,200,000 milliseconds. The time, power and language must be in place
        // before StartBattle.
        a.set_savetime(NowMs() - 2 * 3600 * 1000);
        PlayerSettings::SetLanguage(lang);
        battle->StartBattle();
        Frames(120);
        // Waits up to 600 further frames for loading to end; the limit turns a hang into a failed
        // assertion below.
        for (int i = 0; i < 600 && UIManager::CheckUI<LoadingUI>(); ++i) Frames(1);
        WelcomeBackUI* ui = UIManager::GetUI<WelcomeBackUI>();
        ASSERT_NE(ui, nullptr);
        Frames(30);
        ASSERT_TRUE(Shot(shot));
        // Every line of the report is drawn, each inside the report's panel.
        const kw::Rect panel = Bounds(ui->transform()->Find("Frame/Panel"));
        for (kw::Text* line : {ui->Away.Get(), ui->Gained.Get(), ui->Full.Get()}) {
            ASSERT_NE(line, nullptr);
            ASSERT_FALSE(line->text.empty());
            const kw::DrawText* drawn = Drawn(line->text);
            ASSERT_NE(drawn, nullptr) << line->text;
            for (const kw::Vec2& c : drawn->corners)
                EXPECT_TRUE(panel.Contains(c)) << line->text << " runs out of the panel";
            EXPECT_LE(line->preferredHeight(), line->transform()->AsRect()->rect().height + 1) << line->text;
        }
        EXPECT_EQ(TextFaults(ui->transform()->Find("Frame/Panel")), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace kindwater::test
