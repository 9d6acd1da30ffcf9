/*
 * Takes rewarded video ads through loading, showing, closing and tear-down, and compares the
 * callbacks they send with expected lists. The recorders turn each callback into a short string,
 * so one vector comparison checks both which events came and in what order. Run moves time on in
 * seconds, and the ad on screen is reached through kw::HouseAdNetwork::Current(), whose buttons
 * the tests press. Setup has to come before a load, either directly or through Cached().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/UnionAdSdk.h"
#include "engine/services/UnionRewardVideoAd.h"
#include "tests/engine/services/AdServicesFixture.h"

namespace {

using Events = std::vector<std::string>;

// Keeps the ad handed to the loaded callback, so ad stays null when a load fails. Holding it as a
// shared pointer lets a test use the ad after the callback has returned.
struct LoadRecorder : kw::UnionRewardVideoAdListener {
    Events events;
    std::shared_ptr<kw::UnionRewardVideoAd> ad;
    void OnError(int code, const std::string&) override { events.push_back("error " + std::to_string(code)); }
    void OnRewardVideoAdLoad(const std::shared_ptr<kw::UnionRewardVideoAd>& a) override {
        events.push_back("loaded");
        ad = a;
    }
    void OnRewardVideoCached(const std::shared_ptr<kw::UnionRewardVideoAd>&) override { events.push_back("cached"); }
};

// Error codes and texts are dropped here, but the verify flag picks between two strings, so a
// refused reward cannot pass for a granted one. info keeps its defaults until OnRewardArrived.
struct ShowRecorder : kw::UnionRewardAdInteractionListener {
    Events events;
    kw::UnionRewardInfo info;
    void OnAdShow() override { events.push_back("show"); }
    void OnAdRenderFail(int, const std::string&) override { events.push_back("render fail"); }
    void OnAdVideoBarClick() override { events.push_back("bar click"); }
    void OnAdClose() override { events.push_back("close"); }
    void OnVideoComplete() override { events.push_back("complete"); }
    void OnVideoError(int, const std::string&) override { events.push_back("video error"); }
    void OnRewardVerify(bool v) override { events.push_back(v ? "verify" : "no verify"); }
    void OnRewardArrived(bool, const kw::UnionRewardInfo& i) override {
        events.push_back("arrived");
        info = i;
    }
    void OnVideoSkip() override { events.push_back("skip"); }
    void OnWaterfallRewardFail(const std::string&) override { events.push_back("waterfall fail"); }
    void OnAdShowFail(int, const std::string&) override { events.push_back("show fail"); }
};

class UnionAdSdkTest : public kwtest::AdServicesFixture {
protected:
    kw::UnionAdSlot Slot(const char* id = "912345678") {
        return kw::UnionAdSlot::Builder().SetCodeId(id).SetRewardName("ads").SetRewardAmount(1).SetUserID("kk").Build();
    }
    // Returns at once with a recorder that is still empty; the caller must Run some time before
    // reading events or ad.
    std::shared_ptr<LoadRecorder> Load(const kw::UnionAdSlot& slot) {
        auto rec = std::make_shared<LoadRecorder>();
        kw::UnionAdSdk::LoadRewardVideoAd(slot, rec);
        return rec;
    }
    // 2.1 s is enough for both the load and the caching, so the ad comes back ready to show.
    std::shared_ptr<kw::UnionRewardVideoAd> Cached() {
        kw::UnionAdSdk::Setup("5123456", "Test", {});
        auto rec = Load(Slot());
        Run(2.1f);
        return rec->ad;
    }
};

TEST_F(UnionAdSdkTest, ALoadIsLoadedAfterItsDelayAndReadyOnlyOnceCached) {
    kw::UnionAdSdk::Setup("5123456", "Test", {});
    auto rec = Load(Slot());
    Run(1.4f);
    EXPECT_TRUE(rec->events.empty());
    // The times add up: nothing has come at 1.4 s, the load is in by 1.6 s and the cached event by
    // 2.1 s.
    Run(0.2f);
    ASSERT_EQ(rec->events, Events{"loaded"});
    EXPECT_FALSE(rec->ad->IsReady());
    Run(0.5f);
    EXPECT_EQ(rec->events, (Events{"loaded", "cached"}));
    EXPECT_TRUE(rec->ad->IsReady());
    EXPECT_EQ(rec->ad->GetRitId(), "912345678");
}

TEST_F(UnionAdSdkTest, LoadErrorsSayWhy) {
    struct Case {
        const char* name;
        const char* appId;
        const char* slot;
        float noFill;
        int code;
    };
    // Each row spoils one input: an app id of five digits, a slot id whose ninth character is a
    // letter, or a no-fill setting of 1 with both ids valid.
    for (const Case& c : {Case{"app id not 7 digits", "51234", "912345678", 0, kw::UnionAdSdk::ErrorNotSetUp},
                          Case{"slot not 9 digits", "5123456", "91234567a", 0, kw::UnionAdSdk::ErrorBadSlot},
                          Case{"no fill", "5123456", "912345678", 1, kw::UnionAdSdk::ErrorNoFill}}) {
        SCOPED_TRACE(c.name);
        kw::HouseAdNetwork::Reset();
        kw::HouseAdNetwork::Configure(Settings());
        SetNoFill(c.noFill);
        kw::UnionAdSdk::Setup(c.appId, "Test", {});
        auto rec = Load(Slot(c.slot));
        Run(3);
        EXPECT_EQ(rec->events, Events{"error " + std::to_string(c.code)});
    }
}

TEST_F(UnionAdSdkTest, AShowingTellsEveryEventInOrder) {
    struct Case {
        const char* name;
        float watch;  // seconds on screen before the close
        bool tap;
        Events expected;
    };
    // 14.8 s and 15.1 s lie on either side of the video's end. Closing before it gives a skip in
    // place of complete, verify and arrived.
    for (const Case& c : {Case{"to the end", 15.1f, false, {"show", "complete", "verify", "arrived", "close"}},
                          Case{"closed early", 14.8f, false, {"show", "skip", "close"}},
                          Case{"tapped, then closed", 3, true, {"show", "bar click", "skip", "close"}}}) {
        SCOPED_TRACE(c.name);
        kw::HouseAdNetwork::Reset();
        kw::HouseAdNetwork::Configure(Settings());
        auto ad = Cached();
        ASSERT_TRUE(ad && ad->IsReady());
        auto rec = std::make_shared<ShowRecorder>();
        ad->ShowRewardVideoAd(rec);
        // Readiness ends when the showing starts, not when it closes.
        EXPECT_FALSE(ad->IsReady());
        Run(c.watch);
        if (c.tap) kw::HouseAdNetwork::Current()->AdvertBtn->onClick.Invoke();
        kw::HouseAdNetwork::Current()->CloseBtn->onClick.Invoke();
        EXPECT_EQ(rec->events, c.expected);
    }
}

TEST_F(UnionAdSdkTest, TheRewardInfoCarriesTheSlotsReward) {
    auto ad = Cached();
    auto rec = std::make_shared<ShowRecorder>();
    ad->ShowRewardVideoAd(rec);
    Run(15.1f);
    EXPECT_EQ(rec->info.rewardName, "ads");
    EXPECT_EQ(rec->info.rewardAmount, 1);
    EXPECT_EQ(rec->info.networkName, "house");
}

TEST_F(UnionAdSdkTest, AVideoShowsOnceAndNotOverAnother) {
    auto a = Cached();
    auto b = Cached();
    auto first = std::make_shared<ShowRecorder>();
    auto second = std::make_shared<ShowRecorder>();
    a->ShowRewardVideoAd(first);
    // The refusal does not use b up: a is still on screen, and b stays ready for later.
    b->ShowRewardVideoAd(second);
    EXPECT_EQ(second->events, Events{"show fail"});
    EXPECT_TRUE(b->IsReady());
    kw::HouseAdNetwork::Current()->CloseBtn->onClick.Invoke();
    auto again = std::make_shared<ShowRecorder>();
    // The screen is free again, so this failure comes from a having been shown already.
    a->ShowRewardVideoAd(again);
    EXPECT_EQ(again->events, Events{"show fail"});
}

TEST_F(UnionAdSdkTest, AVideoTornDownWithoutACloseReportsAVideoError) {
    auto ad = Cached();
    auto rec = std::make_shared<ShowRecorder>();
    ad->ShowRewardVideoAd(rec);
    Run(1);
    // Destroying the object bypasses CloseBtn, so the listener hears of a video error and gets
    // neither skip nor close.
    kw::GameObject::DestroyImmediate(kw::HouseAdNetwork::Current()->gameObject());
    EXPECT_EQ(rec->events, (Events{"show", "video error"}));
}

}  // namespace
