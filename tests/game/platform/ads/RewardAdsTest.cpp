/*
 * Plays the reward advert flow of the booted game against simulated advert SDKs, on game time that
 * moves when a test runs it forward. The parameterised tests run once per adapter: they ask for
 * adverts and show them through Ads(), read the serving adapter through Holder(), and judge the
 * result by callback counts, log lines and the number of loads started. The two plain fixtures
 * cover what belongs to one adapter alone. Settings that must shape the first load, such as no
 * fill or a long SDK start, go in before Boot, because that load begins without being asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/services/MobileAds.h"
#include "engine/services/RewardedAd.h"
#include "engine/services/UnionAdSdk.h"
#include "engine/ui/Text.h"
#include "src/audio/AudioManager.h"
#include "tests/game/platform/ads/AdsFixture.h"

namespace kindwater::test {
namespace {

// Both adapters behind RewardAds, through the stand-in SDKs on game time.
class RewardAdsTest : public AdsFixture, public ::testing::WithParamInterface<Adapter> {
protected:
    bool IsUnion() const { return GetParam() == Adapter::Union; }
    // The log line each adapter writes when it starts a load of its own.
    int Loads() const {
        // Union loads are counted from the log and Google loads from the tracker's counter, which
        // moves in LateUpdate, so a Google load shows here only once a frame has run after it.
        return IsUnion() ? const_cast<RewardAdsTest*>(this)->log().Count(kw::LogLevel::Info, "请求gromore广告")
                         : loadsSeen;
    }
    // Hides the fixture's Boot(Adapter) so that each test starts on its own parameter. The tracker
    // comes after the boot because it needs the adapter that Holder() then returns.
    void Boot() {
        ASSERT_TRUE(AdsFixture::Boot(GetParam()));
        if (!IsUnion()) TrackGoogleLoads();
    }
    // A Google load is a new advert object: count each one the adapter makes.
    void TrackGoogleLoads() {
        auto* google = dynamic_cast<GoogleAds*>(Holder());
        kw::GameObject* go = kw::GameObject::Create("LoadTracker");
        // Kept across scene loads, so that the count goes on when a test enters play.
        kw::GameObject::DontDestroyOnLoad(go);
        tracker = go->AddComponent<Tracker>();
        tracker->google = google;
        // The component writes straight into the fixture's counter, so the fixture has to outlive
        // it.
        tracker->loads = &loadsSeen;
    }
    struct Tracker : kw::Component {
        kw::Ref<GoogleAds> google;
        int* loads = nullptr;
        std::weak_ptr<kw::RewardedAd> last;  // weak: a new object may take a freed one's address
        void LateUpdate() override {
            std::shared_ptr<kw::RewardedAd> now = google ? google->RewardedAd : nullptr;
            // The first advert differs from the empty last, so the count goes from 0 to 1; the
            // same object one frame later is equal and adds nothing. A null is not counted, but it
            // clears last, so the next advert counts again. Two swaps within one frame would count
            // as one.
            if (now && now != last.lock()) ++*loads;
            last = now;
        }
    };
    Tracker* tracker = nullptr;
    int loadsSeen = 0;

    struct Answers {
        int yes = 0, no = 0;
    };
    // The callback keeps a reference to the caller's Answers and may run frames later, so that
    // object must live as long as the showing can still answer.
    void Show(Answers& a) {
        Ads()->ShowRewardAds([&a](bool earned) { ++(earned ? a.yes : a.no); });
    }
};

TEST_P(RewardAdsTest, StartUpInitialisesTheAdapterAndTheFirstAdvertLoadsByItself) {
    Boot();
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "准备请求广告追踪权限"));
    ASSERT_TRUE(WaitForAdvert(4));
    EXPECT_TRUE(Holder()->HasInit);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "从更新中请求广告"));
    EXPECT_EQ(Loads(), 1);
}

TEST_P(RewardAdsTest, WatchedToTheEndTheCallbackHearsYesExactlyOnceAndTheNextAdvertLoads) {
    Boot();
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(WaitForAdvert());
    // Taken as a baseline, since entering play may already have started loads; the checks below
    // look at the difference.
    const int loads = Loads();
    Answers a;
    Show(a);
    ASSERT_TRUE(kw::HouseAdNetwork::Showing());
    // 14.8 and then 0.3 seconds make 15.1, which pins the reward to the last moments of the video:
    // nothing at 14.8, one yes by 15.1.
    Run(14.8f);
    EXPECT_EQ(a.yes, 0);
    Run(0.3f);
    EXPECT_EQ(a.yes, 1);
    if (IsUnion()) {
        // The next video is asked for as this one completes, before the player closes it.
        EXPECT_EQ(Loads(), loads + 1);
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "穿山甲广告播放完毕:True"));
    }
    // The finished advert stays open for a while, which must not bring a second answer.
    Run(5);
    CloseAdvert();
    // One frame lets the request made by the close go out, and the second lets the tracker see the
    // new advert object.
    Run(kFrame * 2);
    EXPECT_EQ(a.yes, 1);
    EXPECT_EQ(a.no, 0);
    if (!IsUnion()) {
        // The close asks for the next advert on the next frame.
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "广告播放结束"));
        EXPECT_EQ(Loads(), loads + 1);
    }
    // The main window's request brings the next one.
    ASSERT_TRUE(WaitForAdvert(6));
    // Another showing does not call the first callback again.
    Answers b;
    Show(b);
    Run(15.1f);
    CloseAdvert();
    EXPECT_EQ(a.yes, 1);
    EXPECT_EQ(b.yes, 1);
}

TEST_P(RewardAdsTest, ClosedEarlyAnswersNothingAndSkippingAUnionVideoSaysSo) {
    Boot();
    ASSERT_TRUE(WaitForAdvert());
    Answers a;
    Show(a);
    // Ten seconds is short of the reward. The 20 seconds after the close are longer than a whole
    // video, so a late answer would be caught too.
    Run(10);
    CloseAdvert();
    Run(20);
    EXPECT_EQ(a.yes + a.no, 0);
    const std::string skipped = kw::Localization::Translate("跳过广告可能会导致奖励无法发放，建议观看完整");
    EXPECT_EQ(std::count(notices.begin(), notices.end(), skipped), IsUnion() ? 1 : 0);
    if (IsUnion()) {
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "用户跳过广告"));
    }
}

TEST_P(RewardAdsTest, ShowingWithNothingLoadedAsksForALoadAndNeverCallsBack) {
    SetNoFill(1);
    Boot();
    Run(3);
    ASSERT_FALSE(Holder()->HasAds);
    const int before = log().Count(kw::LogLevel::Info, "从更新中请求广告");
    Answers a;
    Show(a);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "无广告，重新请求"));
    // The press only marks a request. The next frame's update clears the mark and asks once, hence
    // the exact before + 1 below.
    EXPECT_TRUE(Ads()->dirtyRequest);
    EXPECT_FALSE(kw::HouseAdNetwork::Showing());
    Run(kFrame);
    EXPECT_FALSE(Ads()->dirtyRequest);
    EXPECT_EQ(log().Count(kw::LogLevel::Info, "从更新中请求广告"), before + 1);
    // Even once an advert is there, the earlier press is not answered.
    SetNoFill(0);
    // This test never enters play, so it asks for the load itself instead of waiting for the main
    // window.
    Ads()->RequestAds();
    ASSERT_TRUE(WaitForAdvert());
    Run(20);
    EXPECT_EQ(a.yes + a.no, 0);
}

TEST_P(RewardAdsTest, ASecondLoadIsRefusedWhileOneIsUnderWayOrReady) {
    Boot();
    ASSERT_TRUE(WaitForAdvert());
    const int loads = Loads();
    for (int i = 0; i < 3; ++i) {  // ready
        Ads()->RequestAds();
        Run(1);
    }
    EXPECT_EQ(Loads(), loads);
    EXPECT_TRUE(Holder()->HasAds);
    // Watching to the end starts the next load (Google: with the close); asking again meanwhile
    // starts no other.
    Ads()->ShowRewardAds([](bool) {});
    Run(15.1f);
    if (!IsUnion()) {
        CloseAdvert();
        Run(kFrame * 2);
    }
    ASSERT_EQ(Loads(), loads + 1);
    // The load just counted is under way, or its advert is already there by the second request;
    // either state must refuse a new one.
    Ads()->RequestAds();
    Run(0.5f);
    Ads()->RequestAds();
    Run(kFrame);
    EXPECT_EQ(Loads(), loads + 1);
}

TEST_P(RewardAdsTest, AFailedLoadIsRetriedByTheMainWindowsThreeSecondRequest) {
    SetNoFill(1);
    Boot();
    ASSERT_TRUE(Enter());
    const char* failure = IsUnion() ? "OnRewardError: " : "admob广告加载失败";
    const kw::LogLevel level = IsUnion() ? kw::LogLevel::Error : kw::LogLevel::Warning;
    ASSERT_TRUE(RunUntil([&] { return log().Contains(level, failure); }, 5));
    // Every failure is asked again three seconds on, and nothing else asks.
    Run(9.1f);
    // One failure is already logged, and 9.1 seconds leave room for retries near 3, 6 and 9
    // seconds, four in all. The bounds of 3 and 5 allow for the time a load takes and for a
    // failure logged before play began.
    const int failures = log().Count(level, failure);
    EXPECT_GE(failures, 3);
    EXPECT_LE(failures, 5);
    EXPECT_FALSE(Holder()->HasAds);
    SetNoFill(0);
    // Up to three seconds until the next request, and 2.1 more for the load itself.
    EXPECT_TRUE(RunUntil([] { return Holder()->HasAds; }, 3 + 2.1f));
}

TEST_P(RewardAdsTest, MusicGoesQuietWhileAnAdvertShowsAndComesBackAfter) {
    Boot();
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(WaitForAdvert());
    AudioManager* audio = AudioManager::Instance();
    // The source the current track plays on (the track may still be on its way in).
    const auto music = [audio] {
        const auto& source = audio->musicSources.at(static_cast<size_t>(audio->musicIndex));
        // -1 is no real volume: with no source the check for the returned music fails, because
        // before is above zero.
        return source ? source->volume() : -1.f;
    };
    // The target is read instead of the source's own volume, which may still be fading in. It must
    // be above zero, or silence and return would look alike.
    const float before = AudioManager::TargetMusicVolume();
    ASSERT_GT(before, 0.f);
    for (float watch : {15.1f, 4.f}) {  // to the end, and closed early
        SCOPED_TRACE(watch);
        ASSERT_TRUE(WaitForAdvert(6));
        Ads()->ShowRewardAds([](bool) {});
        Run(0.5f);
        EXPECT_LT(music(), 0.01f);
        Run(watch - 0.5f);
        EXPECT_LT(music(), 0.01f);
        CloseAdvert();
        Run(2.2f);
        EXPECT_NEAR(music(), before, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(BothAdapters, RewardAdsTest, ::testing::Values(Adapter::Google, Adapter::Union), AdapterName);

class GoogleAdsTest : public AdsFixture {};

TEST_F(GoogleAdsTest, TheShippedSceneCarriesBothAdaptersAndServesTheMobileAdsOne) {
    ASSERT_TRUE(Boot(Adapter::Google));
    auto* google = Find<GoogleAds>("GameRoot/Ads/GoogleAds");
    auto* union_ = Find<UnionAds>("GameRoot/Ads/UnionAds");
    ASSERT_TRUE(google && union_);
    EXPECT_EQ(Holder(), google);
    // The adapter that does not serve stays idle.
    EXPECT_TRUE(google->HasInit);
    EXPECT_FALSE(union_->HasInit);
}

TEST_F(GoogleAdsTest, DebugServesThePublishedTestUnitAndSaysSoOnce) {
    // The hook flips IsDebug once the scene's adapter can be found and before the adapter settles
    // on its unit, which is what the id below depends on.
    ASSERT_TRUE(Boot(Adapter::Google, [] { Find<GoogleAds>("GameRoot/Ads/GoogleAds")->IsDebug = true; }));
    auto* google = dynamic_cast<GoogleAds*>(Holder());
    EXPECT_EQ(google->AdsUnitId, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(log().Count(kw::LogLevel::Error, "警告：当前使用的是测试广告"), 1);
    EXPECT_TRUE(kw::MobileAds::iOSAppPauseOnBackground());
    ASSERT_TRUE(WaitForAdvert());
    EXPECT_EQ(google->RewardedAd->adUnitId(), google->gp_test);
    Ads()->ShowRewardAds([](bool) {});
    ASSERT_TRUE(kw::HouseAdNetwork::Current());
    EXPECT_EQ(kw::HouseAdNetwork::Current()->Badge->text, kw::Localization::Translate("Ads.TestAdvert"));
}

TEST_F(GoogleAdsTest, TheShippedUnitServesWithoutTheTestBadge) {
    ASSERT_TRUE(Boot(Adapter::Google));
    auto* google = dynamic_cast<GoogleAds*>(Holder());
    EXPECT_EQ(google->AdsUnitId, google->gp);
    EXPECT_TRUE(kw::RewardedAd::IsValidAdUnitId(google->gp));
    EXPECT_FALSE(log().Contains(kw::LogLevel::Error, "警告：当前使用的是测试广告"));
}

TEST_F(GoogleAdsTest, RequestsWaitForTheSdkAndSayWhyEachFrame) {
    kw::HouseAdSettings s = kw::HouseAdNetwork::Settings();
    // Copied first so that the other settings stay as they were. Five seconds outlast the boot,
    // which leaves HasInit false at the start of the checks.
    s.initDelay = 5;
    kw::HouseAdNetwork::Configure(s);
    ASSERT_TRUE(Boot(Adapter::Google));
    ASSERT_FALSE(Holder()->HasInit);
    Ads()->RequestAds();
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "admob尚未初始化"));
    bool answered = false;
    Ads()->ShowRewardAds([&](bool) { answered = true; });
    const int before = log().Count(kw::LogLevel::Info, "初始化未完毕");
    Run(0.5f);
    // Half a second is 30 frames at 60 a second, and the waiting request logs one line in each.
    EXPECT_EQ(log().Count(kw::LogLevel::Info, "初始化未完毕"), before + 30);
    EXPECT_TRUE(WaitForAdvert(8));
    EXPECT_FALSE(answered);
}

TEST_F(GoogleAdsTest, AnAdvertThatCannotBeShownAnswersNoAndStaysLoaded) {
    kw::HouseAdSettings s = kw::HouseAdNetwork::Settings();
    // The advert names a picture that does not exist, so it loads but cannot be shown. The no
    // arrives inside ShowRewardAds itself, with no frame run in between.
    s.adverts = {{"lost", "Atlases/Sheets/Ads:no_such_picture", "Ads.House.LotusTea"}};
    kw::HouseAdNetwork::Configure(s);
    ASSERT_TRUE(Boot(Adapter::Google));
    ASSERT_TRUE(WaitForAdvert());
    int no = 0;
    Ads()->ShowRewardAds([&](bool earned) { no += earned ? 0 : 1; });
    EXPECT_EQ(no, 1);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "广告播放失败"));
    EXPECT_TRUE(Holder()->HasAds);
}

class UnionAdsTest : public AdsFixture {};

TEST_F(UnionAdsTest, BetweenLoadedAndCachedASecondLoadStarts) {
    ASSERT_TRUE(Boot(Adapter::Union));
    auto* u = dynamic_cast<UnionAds*>(Holder());
    ASSERT_TRUE(RunUntil([&] { return log().Contains(kw::LogLevel::Info, "穿山甲广告已加载"); }, 3));
    // Loading ends in two steps. After the first the loading flag is already down while the
    // success flag is not yet up, so neither holds back the second load asked for here.
    EXPECT_FALSE(u->IsRewardLoading);
    EXPECT_FALSE(u->rewardVideoAdLoadSuccess);
    u->LoadRewardAd();
    EXPECT_EQ(log().Count(kw::LogLevel::Info, "请求gromore广告"), 2);
    EXPECT_TRUE(u->IsRewardLoading);
}

TEST_F(UnionAdsTest, TheSlotFollowsTheRootsAdvertPlatform) {
    ASSERT_TRUE(Boot(Adapter::Union));
    auto* u = dynamic_cast<UnionAds*>(Holder());
    for (Platformtype p : {Platformtype::gp, Platformtype::ios}) {
        // The platform changes after the boot, which shows that PangleSlotId() looks it up on each
        // call and keeps no slot from start-up.
        GameBase::Instance()->AdsPlatform = p;
        EXPECT_EQ(u->PangleSlotId(), u->PangleSlot.at(p));
        EXPECT_TRUE(kw::UnionAdSdk::IsNumericId(u->PangleSlot.at(p), 9));
        EXPECT_TRUE(kw::UnionAdSdk::IsNumericId(u->PangleId.at(p), 7));
    }
    EXPECT_NE(u->PangleSlot.at(Platformtype::gp), u->PangleSlot.at(Platformtype::ios));
}

TEST_F(UnionAdsTest, AVideoThatIsNotReadySaysWhyAndNeverCallsBack) {
    ASSERT_TRUE(Boot(Adapter::Union));
    auto* u = dynamic_cast<UnionAds*>(Holder());
    bool answered = false;
    // Called on the adapter directly, before its first load has finished. The 20 seconds that
    // follow let that load end, and the early press still gets no answer.
    u->ShowAds([&](bool) { answered = true; });
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "请先加载广告- sucFalse readyFalse"));
    Run(20);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace kindwater::test
