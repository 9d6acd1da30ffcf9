/*
 * Plays the Blessing window through the booted game: it opens the window from the main one,
 * presses a deed's button, lets the advert run in simulated frames and checks counts, labels,
 * notices and open windows. Play boots the game and enters the main window, Open brings up the
 * Blessing window, and the inherited Run advances time. Tests that go through a table call Restart
 * for each case, so counts and settings do not leak between cases. The reward tests run once for
 * each advert adapter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "src/config/ConfigManager.h"
#include "src/config/EventCfg.h"
#include "src/config/MapCfg.h"
#include "src/platform/ads/AdsUI.h"
#include "src/platform/login/LoginHolder.h"
#include "src/save/AccountDataExtend.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/EscapeKey.h"
#include "src/util/MathG.h"
#include "tests/game/platform/ads/AdsFixture.h"

namespace kindwater::test {
namespace {

using Deed = AdsUI::Deed;

// The Blessing window over the main window of a player past the tutorial.
class AdsUIFixture : public AdsFixture {
protected:
    // A fresh game for the next case of a table.
    void Restart() {
        // Runs the full tear-down and set-up, so window pointers obtained before this call must
        // not be used after it.
        TearDown();
        SetUp();
    }
    // The first flag has to be cleared before the main window opens. The result of the wait is
    // ignored on purpose: the case in which no advert loads comes through here too and simply
    // waits its ten seconds. Returns null when boot or entry fails.
    MainUI* Play(Adapter adapter = Adapter::Google) {
        if (!Boot(adapter)) return nullptr;
        Account().set_first(false);
        MainUI* main = Enter();
        if (main) WaitForAdvert();
        return main;
    }
    // The main window's Blessing button.
    static AdsUI* Open(MainUI& main) {
        main.View().AdsBtn->onClick.Invoke();
        return UIManager::GetUI<AdsUI>();
    }
    static kw::Button* Button(AdsUI& ui, const Deed& deed) {
        return deed.key == AdsUI::Merit.key ? ui.MeritBtn.Get() : ui.PowerBtn.Get();
    }
    static int32_t Count(const Deed& deed) { return AdsUI::Count(deed); }
    static void SetCount(const Deed& deed, int32_t n) { (*Account().mutable_ads())[deed.key] = n; }
    static std::vector<std::string> EventLog(MainUI& main) {
        std::vector<std::string> lines;
        for (BaseSlot* slot : main.View().Events->Slots<BaseSlot>())
            if (slot && slot->Value) lines.push_back(slot->Value->text);
        return lines;
    }
    // Translated the same way as the game's text, so the comparison does not depend on the
    // language in use.
    static std::string EventText(const Deed& deed) {
        return kw::Localization::Translate(ConfigManager::GetConfigByID<EventCfg>(deed.eventId)->Desc);
    }
};

TEST_F(AdsUIFixture, AFreshAccountShowsTheWholeAllowances) {
    MainUI* main = Play();
    ASSERT_TRUE(main);
    AdsUI* ui = Open(*main);
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->LimitMerit->text, "(5/5)");
    EXPECT_EQ(ui->LimitPower->text, "(10/10)");
    ui->BgBtn->onClick.Invoke();
    EXPECT_FALSE(UIManager::CheckUI<AdsUI>());
}

class AdsUIRewardTest : public AdsUIFixture, public ::testing::WithParamInterface<Adapter> {};

TEST_P(AdsUIRewardTest, AWatchedAdvertGrantsTheDeedAndShowsTheChestView) {
    for (const Deed& deed : {AdsUI::Merit, AdsUI::Power}) {
        SCOPED_TRACE(deed.eventId);
        Restart();
        MainUI* main = Play(GetParam());
        ASSERT_TRUE(main);
        // The map view, as during a release.
        main->ChangeMap(ConfigManager::GetConfigList<MapCfg>().front()->ID);
        // Makes sure the map view is really up, so the chest view found later was brought in by
        // the reward.
        ASSERT_TRUE(main->MapView());
        AdsUI* ui = Open(*main);
        ASSERT_TRUE(ui);
        Button(*ui, deed)->onClick.Invoke();
        ASSERT_TRUE(kw::HouseAdNetwork::Showing());
        // The reward falls at fifteen seconds: at 14.8 nothing may be counted yet, and 0.3 more
        // makes 15.1, just past it.
        Run(14.8f);
        EXPECT_EQ(Count(deed), 0);
        EXPECT_TRUE(UIManager::CheckUI<AdsUI>());
        Run(0.3f);
        EXPECT_EQ(Count(deed), 1);
        EXPECT_EQ(Count(deed.key == 0 ? AdsUI::Power : AdsUI::Merit), 0);
        EXPECT_FALSE(UIManager::CheckUI<AdsUI>());
        EXPECT_TRUE(main->ChestView());
        const auto lines = EventLog(*main);
        EXPECT_NE(std::find(lines.begin(), lines.end(), EventText(deed)), lines.end());
        // Closing after the reward must not grant it a second time.
        CloseAdvert();
        Run(1);
        EXPECT_EQ(Count(deed), 1);
        // The next opening shows what is left.
        ui = Open(*main);
        EXPECT_EQ((deed.key == 0 ? ui->LimitMerit : ui->LimitPower)->text, AdsUI::Remainder(deed));
        // With an allowance of 5 and one advert watched this is (4/5).
        EXPECT_EQ(AdsUI::Remainder(deed), "(" + std::to_string(deed.allowance - 1) + "/" + std::to_string(deed.allowance) + ")");
    }
}

TEST_P(AdsUIRewardTest, NothingCountsForAnAdvertNotShownFailedOrClosedEarly) {
    struct Case {
        const char* name;
        float noFill;
        const char* picture;  // of every house advert; null keeps the shipped ones
        float closeAt;        // seconds on screen; negative: never shown
    };
    for (const Case& c : {Case{"no advert loaded", 1, nullptr, -1}, Case{"cannot be drawn", 0, "Atlases/Sheets/Ads:none", -1},
                          Case{"closed early", 0, nullptr, 10}}) {
        SCOPED_TRACE(c.name);
        Restart();
        // Has to stand between Restart, whose set-up puts the rate back to 0, and Play, during
        // which the adverts load.
        SetNoFill(c.noFill);
        if (c.picture) {
            kw::HouseAdSettings s = kw::HouseAdNetwork::Settings();
            // Every advert is changed, so it does not matter which one the network picks.
            for (auto& ad : s.adverts) ad.picture = c.picture;
            kw::HouseAdNetwork::Configure(s);
        }
        MainUI* main = Play(GetParam());
        ASSERT_TRUE(main);
        AdsUI* ui = Open(*main);
        ui->MeritBtn->onClick.Invoke();
        // A negative closeAt marks the cases in which no advert may come on screen.
        ASSERT_EQ(kw::HouseAdNetwork::Showing(), c.closeAt >= 0);
        if (c.closeAt >= 0) {
            Run(c.closeAt);
            CloseAdvert();
        }
        // Runs well past the fifteen seconds of an advert, so a reward granted late would be
        // noticed.
        Run(20);
        EXPECT_EQ(Count(AdsUI::Merit), 0);
        EXPECT_TRUE(UIManager::CheckUI<AdsUI>());
        EXPECT_FALSE(log().Contains(kw::LogLevel::Info, "广告奖励"));
    }
}

INSTANTIATE_TEST_SUITE_P(BothAdapters, AdsUIRewardTest, ::testing::Values(Adapter::Google, Adapter::Union), AdapterName);

TEST_F(AdsUIFixture, EscapeClosesTheAdvertFirstAndThenTheWindow) {
    MainUI* main = Play();
    ASSERT_TRUE(main);
    Open(*main)->MeritBtn->onClick.Invoke();
    ASSERT_TRUE(kw::HouseAdNetwork::Showing());
    Run(3);
    EXPECT_TRUE(EscapeKey::Handle());
    EXPECT_FALSE(kw::HouseAdNetwork::Showing());
    EXPECT_TRUE(UIManager::CheckUI<AdsUI>());
    EXPECT_TRUE(EscapeKey::Handle());
    EXPECT_FALSE(UIManager::CheckUI<AdsUI>());
    // Together with the three seconds before, this passes the moment at which the closed advert
    // would have paid out.
    Run(15);
    EXPECT_EQ(Count(AdsUI::Merit), 0);
}

TEST_F(AdsUIFixture, AUsedUpAllowanceGivesItsNoticeAndAsksForNoAdvert) {
    MainUI* main = Play();
    ASSERT_TRUE(main);
    for (const Deed& deed : {AdsUI::Merit, AdsUI::Power}) {
        SCOPED_TRACE(deed.eventId);
        // One left: the advert is tried.
        SetCount(deed, deed.allowance - 1);
        AdsUI* ui = Open(*main);
        // Cleared after the window opens, so the log lines checked next come from the button
        // press.
        log().Clear();
        Button(*ui, deed)->onClick.Invoke();
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "尝试播放广告"));
        CloseAdvert();
        Run(4);
        // None left: the notice, and no advert.
        SetCount(deed, deed.allowance);
        // Opened anew so that the label is filled from the changed count.
        UIManager::CloseUI<AdsUI>();
        ui = Open(*main);
        EXPECT_EQ((deed.key == 0 ? ui->LimitMerit : ui->LimitPower)->text, "(0/" + std::to_string(deed.allowance) + ")");
        notices.clear();
        log().Clear();
        Button(*ui, deed)->onClick.Invoke();
        // Stops the test on a mismatch, because the next check reads the first notice and needs
        // one to exist.
        ASSERT_EQ(notices, std::vector<std::string>{kw::Localization::Translate(deed.limitTerm)});
        EXPECT_NE(notices.front(), deed.limitTerm);  // a real text in the player's language
        EXPECT_FALSE(log().Contains(kw::LogLevel::Info, "尝试播放广告"));
        EXPECT_FALSE(kw::HouseAdNetwork::Showing());
        UIManager::CloseUI<AdsUI>();
    }
}

TEST_F(AdsUIFixture, FiveWatchedMeritAdvertsUseUpTheDay) {
    MainUI* main = Play();
    ASSERT_TRUE(main);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(WaitForAdvert(6)) << "advert " << i;
        // The reward closes the window, so each round opens it again.
        Open(*main)->MeritBtn->onClick.Invoke();
        Run(15.1f);
        CloseAdvert();
    }
    EXPECT_EQ(Count(AdsUI::Merit), 5);
    AdsUI* ui = Open(*main);
    EXPECT_EQ(ui->LimitMerit->text, "(0/5)");
    EXPECT_EQ(ui->LimitPower->text, "(10/10)");
    notices.clear();
    ui->MeritBtn->onClick.Invoke();
    EXPECT_EQ(notices, std::vector<std::string>{kw::Localization::Translate("行善积德上限")});
}

TEST_F(AdsUIFixture, LoadingTheAccountOnALaterDayGivesTheWholeAllowancesBack) {
    struct Case {
        const char* name;
        kw::DateTime loadedAt;
        const char* merit;
        const char* power;
    };
    // What counts is the calendar day, not the hours passed: 23:59 is still the same day, while
    // 00:01, two minutes later on the clock, is a new one. The last case has the same day of the
    // month as the save, so comparing day numbers alone would miss the change.
    for (const Case& c : {Case{"the same day", {2026, 5, 1, 23, 59, 0, 0}, "(0/5)", "(3/10)"},
                          Case{"the next day", {2026, 5, 2, 0, 1, 0, 0}, "(5/5)", "(10/10)"},
                          Case{"a month on", {2026, 6, 1, 12, 0, 0, 0}, "(5/5)", "(10/10)"}}) {
        SCOPED_TRACE(c.name);
        Restart();
        // Restart leaves the clock where the previous case moved it, so it is set back by hand.
        now = kNow;
        ASSERT_TRUE(Boot(Adapter::Google));
        Account().set_first(false);
        SetCount(AdsUI::Merit, 5);
        SetCount(AdsUI::Power, 7);
        Account().set_adsdate(MathG::ConvertDateTimeToLong(now));
        GameBase::Instance()->LoginHolder->Save();
        // The clock moves only after the save, so the stored date is the old day and loading sees
        // the difference.
        now = c.loadedAt;
        GameBase::Instance()->Account = AccountDataExtend::Load("save");
        MainUI* main = Enter();
        ASSERT_TRUE(main);
        AdsUI* ui = Open(*main);
        EXPECT_EQ(ui->LimitMerit->text, c.merit);
        EXPECT_EQ(ui->LimitPower->text, c.power);
    }
}

}  // namespace
}  // namespace kindwater::test
