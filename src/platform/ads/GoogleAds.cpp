/*
 * Adapts one rewarded advert at a time to the AdsHolder interface. Awake settles the identifiers,
 * Init picks the unit and starts the service, LoadRewardAd creates and loads an advert, and
 * ShowAds plays it. The events hooked up in Subscribe then drive the rest: they set HasAds, answer
 * the stored AdAction, clear the used advert and tell RewardAds through RequestDirty.
 */
#include "src/platform/ads/GoogleAds.h"

#include "engine/core/Log.h"
#include "engine/services/MobileAds.h"
#include "engine/services/RewardedAd.h"
#include "src/platform/ads/AdsSettings.h"
#include "src/platform/ads/RewardAds.h"

namespace kindwater {
namespace {

void RequestDirty() {
    if (RewardAds* ads = RewardAds::Instance()) ads->RequestDirty();
}

// Calls the callback once: it is dropped before it runs, so a showing it starts keeps its own.
void Answer(AdsHolder::Callback& action, bool earned) {
    AdsHolder::Callback fn = std::move(action);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    action = nullptr;
    if (fn) fn(earned);
}

}  // namespace

// Each current value is its own fallback, so a key missing from the settings leaves it as it was.
// This has to run before Init, which copies one of the identifiers into AdsUnitId.
void GoogleAds::Awake() {
    IsDebug = AdsSettings::IsDebug(IsDebug);
    gp_appid = AdsSettings::Text("GoogleAds", "gp_appid", gp_appid);
    ios_appid = AdsSettings::Text("GoogleAds", "ios_appid", ios_appid);
    gp = AdsSettings::Text("GoogleAds", "gp", gp);
    ios = AdsSettings::Text("GoogleAds", "ios", ios);
    gp_test = AdsSettings::Text("GoogleAds", "gp_test", gp_test);
    ios_test = AdsSettings::Text("GoogleAds", "ios_test", ios_test);
}

void GoogleAds::Init() {
    AdsHolder::Init();
    kw::MobileAds::SetiOSAppPauseOnBackground(true);
    if (IsDebug) {
        AdsUnitId = gp_test;
        kw::Log::Error("警告：当前使用的是测试广告");
    } else {
        AdsUnitId = gp;
    }
    kw::Ref<GoogleAds> self(this);
    kw::MobileAds::Initialize([self](const kw::InitializationStatus& status) {
        GoogleAds* ads = self.Get();
        if (!ads) return;
        kw::Log::Info("admob初始化结束:", status.ToString());
        // Set before RequestDirty, since LoadRewardAd refuses to load while it is false.
        ads->HasInit = true;
        RequestDirty();
    });
}

void GoogleAds::LoadRewardAd() {
    if (!HasInit) {
        kw::Log::Warning("admob尚未初始化");
        return;
    }
    if (RewardedAd) return;  // one is loading or loaded
    RewardedAd = std::make_shared<kw::RewardedAd>(AdsUnitId);
    // Subscribed before loading starts, so that no load result can arrive unheard.
    Subscribe(*RewardedAd);
    RewardedAd->LoadAd(kw::AdRequest{});
}

// Without a loaded advert the callback is dropped unanswered, not called with false.
void GoogleAds::ShowAds(Callback action) {
    kw::Log::Info("播放admob广告");
    if (!RewardedAd) {
        kw::Log::Warning("激励广告对象未创建");
        return;
    }
    if (!RewardedAd->IsLoaded()) {
        kw::Log::Warning("激励广告未加载完毕");
        return;
    }
    // Stored before Show, because the advert's events answer through it.
    AdAction = std::move(action);
    RewardedAd->Show();
}

void GoogleAds::Subscribe(kw::RewardedAd& ad) {
    kw::Ref<GoogleAds> self(this);
    ad.OnAdLoaded.Add([self] {
        GoogleAds* ads = self.Get();
        if (!ads) return;
        kw::Log::Warning("admob广告加载成功");
        ads->HasAds = true;
    });
    ad.OnAdFailedToLoad.Add([self](const kw::AdError& error) {
        GoogleAds* ads = self.Get();
        if (!ads) return;
        kw::Log::Warning("admob广告加载失败", " ", error.ToString());
        // Clearing the failed advert lets the next LoadRewardAd create another; it returns early
        // while one is held.
        ads->RewardedAd = nullptr;
    });
    ad.OnAdOpening.Add([self] {
        if (!self.Get()) return;
        kw::Log::Info("广告开始播放");
        QuietMusic();
    });
    ad.OnAdFailedToShow.Add([self](const kw::AdError& error) {
        GoogleAds* ads = self.Get();
        if (!ads) return;
        kw::Log::Info("广告播放失败", " ", error.ToString());
        Answer(ads->AdAction, false);
    });
    ad.OnUserEarnedReward.Add([self](const kw::AdReward&) {
        GoogleAds* ads = self.Get();
        if (!ads) return;
        kw::Log::Info("广告播放完成，用户获得奖励");
        // The answer comes with the reward, before the advert closes; closing without a reward
        // sends none.
        Answer(ads->AdAction, true);
        ads->ShowAdsEnd();
    });
    ad.OnAdClosed.Add([self] {
        GoogleAds* ads = self.Get();
        if (!ads) return;
        kw::Log::Info("广告播放结束");
        // Cleared before RequestDirty, so that a load it leads to is not turned away by the used
        // advert.
        ads->RewardedAd = nullptr;
        ads->ShowAdsEnd();
        RequestDirty();
        MusicBack();
    });
}

}  // namespace kindwater
