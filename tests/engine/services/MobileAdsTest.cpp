#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/MobileAds.h"
#include "engine/services/RewardedAd.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/engine/services/AdServicesFixture.h"

namespace {

constexpr const char* kUnit = "ca-app-pub-1234567890123456/1234567890";

// Every event of one advert object, in order.
struct Recorder {
    std::vector<std::string> events;
    void Attach(kw::RewardedAd& ad) {
        ad.OnAdLoaded.Add([this] { events.push_back("loaded"); });
        ad.OnAdFailedToLoad.Add([this](const kw::AdError& e) { events.push_back("failed " + std::to_string(e.code)); });
        ad.OnAdOpening.Add([this] { events.push_back("opening"); });
        ad.OnAdFailedToShow.Add([this](const kw::AdError&) { events.push_back("failed to show"); });
        ad.OnUserEarnedReward.Add([this](const kw::AdReward&) { events.push_back("reward"); });
        ad.OnAdClosed.Add([this] { events.push_back("closed"); });
    }
};

class MobileAdsTest : public kwtest::AdServicesFixture {
protected:
    void Initialize() {
        kw::MobileAds::Initialize([](const kw::InitializationStatus&) {});
        Run(0.6f);
    }
    std::shared_ptr<kw::RewardedAd> Loaded(Recorder& rec, const char* unit = kUnit) {
        auto ad = std::make_shared<kw::RewardedAd>(unit);
        rec.Attach(*ad);
        ad->LoadAd({});
        Run(1.6f);
        return ad;
    }
};

TEST_F(MobileAdsTest, StartUpCompletesAfterItsDelayOnGameTime) {
    int answers = 0;
    kw::InitializationStatus seen;
    kw::MobileAds::Initialize([&](const kw::InitializationStatus& s) {
        ++answers;
        seen = s;
    });
    Run(0.45f);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(kw::MobileAds::IsInitialized());
    Run(0.1f);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(seen.ready);
    EXPECT_TRUE(kw::MobileAds::IsInitialized());
    // Once started, a later caller hears at once (on the next frame).
    kw::MobileAds::Initialize([&](const kw::InitializationStatus&) { ++answers; });
    Run(kFrame);
    EXPECT_EQ(answers, 2);
}

TEST_F(MobileAdsTest, LoadAnswersAfterTheLoadDelayOrSaysWhyNot) {
    struct Case {
        const char* name;
        bool initialized;
        const char* unit;
        float noFill;
        const char* expected;
    };
    for (const Case& c : {Case{"filled", true, kUnit, 0, "loaded"},
                          Case{"before start-up", false, kUnit, 0, "failed 0"},
                          Case{"malformed unit", true, "ca-app-pub-123/456", 0, "failed 1"},
                          Case{"app id in place of a unit", true, "ca-app-pub-1234567890123456~1234567890", 0, "failed 1"},
                          Case{"no fill", true, kUnit, 1, "failed 3"}}) {
        SCOPED_TRACE(c.name);
        kw::HouseAdNetwork::Reset();
        kw::HouseAdNetwork::Configure(Settings());
        SetNoFill(c.noFill);
        if (c.initialized) Initialize();
        Recorder rec;
        auto ad = std::make_shared<kw::RewardedAd>(c.unit);
        rec.Attach(*ad);
        ad->LoadAd({});
        Run(1.4f);
        EXPECT_TRUE(rec.events.empty());
        Run(0.2f);
        EXPECT_EQ(rec.events, std::vector<std::string>{c.expected});
        EXPECT_EQ(ad->IsLoaded(), std::string(c.expected) == "loaded");
    }
}

TEST_F(MobileAdsTest, WatchedToTheEndEarnsTheRewardOnceThenClosesOnThePlayersClose) {
    Initialize();
    Recorder rec;
    auto ad = Loaded(rec);
    ad->Show();
    kw::HouseAdView* view = kw::HouseAdNetwork::Current();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Countdown->text, "15 秒后获得奖励");
    Run(kFrame);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening"}));
    Run(5.5f);
    EXPECT_EQ(view->Countdown->text, "10 秒后获得奖励");
    Run(9.3f);  // 14.8 s on screen
    EXPECT_EQ(rec.events.back(), "opening");
    Run(0.3f);
    EXPECT_EQ(rec.events.back(), "reward");
    EXPECT_EQ(view->Countdown->text, "奖励已获得");
    Run(10);  // waiting on the close earns nothing more
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "reward"), 1);
    view->CloseBtn->onClick.Invoke();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    EXPECT_FALSE(kw::HouseAdNetwork::Showing());
    EXPECT_FALSE(ad->IsLoaded());
    // One object, one showing.
    ad->Show();
    EXPECT_EQ(rec.events.back(), "failed to show");
}

TEST_F(MobileAdsTest, ClosingBeforeTheEndEarnsNothing) {
    Initialize();
    Recorder rec;
    auto ad = Loaded(rec);
    ad->Show();
    Run(14.5f);
    kw::HouseAdNetwork::Current()->CloseBtn->onClick.Invoke();
    Run(5);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(MobileAdsTest, AnAdvertDroppedByTheAppHearsNothingMore) {
    Initialize();
    int events = 0;
    auto ad = std::make_shared<kw::RewardedAd>(kUnit);
    ad->OnAdLoaded.Add([&] { ++events; });
    ad->OnAdFailedToLoad.Add([&](const kw::AdError&) { ++events; });
    ad->LoadAd({});
    ad.reset();
    Run(3);
    EXPECT_EQ(events, 0);
}

TEST_F(MobileAdsTest, OneAdvertOnScreenAtATimeAboveEveryWindowAndOnlyWithItsPicture) {
    Initialize();
    Recorder first, second, broken;
    auto a = Loaded(first);
    auto b = Loaded(second);
    kw::HouseAdSettings s = kw::HouseAdNetwork::Settings();
    s.adverts = {{"lost", "Sheets/Items:no_such_sprite", "T.Lost"}};
    kw::HouseAdNetwork::Configure(s);
    auto c = Loaded(broken);
    ASSERT_TRUE(a->IsLoaded() && b->IsLoaded() && c->IsLoaded());

    c->Show();
    EXPECT_EQ(broken.events.back(), "failed to show");
    EXPECT_FALSE(kw::HouseAdNetwork::Showing());

    a->Show();
    b->Show();
    EXPECT_EQ(second.events.back(), "failed to show");
    EXPECT_TRUE(b->IsLoaded());  // kept for later

    kw::Canvas* canvas = kw::HouseAdNetwork::Current()->gameObject()->GetComponent<kw::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->isRootCanvas());
    EXPECT_EQ(canvas->renderMode, kw::RenderMode::ScreenSpaceOverlay);
    EXPECT_GE(canvas->sortingOrder, kw::HouseAdView::SortingOrder);
}

}  // namespace
