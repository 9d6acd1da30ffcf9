/*
 * Loads one rewarded video at a time from the union SDK and shows it on request. The constructor
 * reads the ids, and Init sets up the SDK, subscribes to the adapter's own two events and asks
 * RewardAds for the first load. LoadRewardAd hands a RewardVideoAdListener to the SDK, whose
 * cached answer makes the video showable. ShowAds keeps the caller's action and hands over a
 * RewardAdInteractionListener, whose completion callback runs that action.
 */
#include "src/platform/ads/UnionAds.h"

#include "engine/core/Log.h"
#include "engine/services/UnionAdSdk.h"
#include "engine/services/UnionRewardVideoAd.h"
#include "src/platform/ads/AdsSettings.h"
#include "src/platform/ads/RewardAdInteractionListener.h"
#include "src/platform/ads/RewardAds.h"
#include "src/platform/ads/RewardVideoAdListener.h"

namespace kindwater {
namespace {

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

Platformtype RootPlatform() {
    GameBase* root = GameBase::Instance();
    return root ? root->AdsPlatform : Platformtype::gp;
}

}  // namespace

UnionAds::UnionAds() {
    PangleId[Platformtype::gp] = AdsSettings::Text("UnionAds", "PangleId.gp", "5204713");
    PangleId[Platformtype::ios] = AdsSettings::Text("UnionAds", "PangleId.ios", "5204714");
    PangleSlot[Platformtype::gp] = AdsSettings::Text("UnionAds", "PangleSlot.gp", "952047130");
    PangleSlot[Platformtype::ios] = AdsSettings::Text("UnionAds", "PangleSlot.ios", "952047141");
    // The current value goes in as the fallback, so the header's default stands when the settings
    // have none.
    AppName = AdsSettings::Text("UnionAds", "AppName", AppName);
    IsDebug = AdsSettings::IsDebug(IsDebug);
}

std::string UnionAds::PangleSlotId() const {
    const auto it = PangleSlot.find(RootPlatform());
    // A platform absent from the map gives an empty slot id.
    return it == PangleSlot.end() ? std::string() : it->second;
}

void UnionAds::Init() {
    AdsHolder::Init();
    const auto id = PangleId.find(RootPlatform());
    kw::UnionUserConfig config;
    config.logEnabled = true;
    kw::UnionAdSdk::Setup(id == PangleId.end() ? std::string() : id->second, AppName, config);
    // The set-up is not awaited: a load that comes too early fails and the 3-second request retries it.
    HasInit = true;
    // The handlers look the adapter up through a Ref on each call and do nothing once it is gone.
    kw::Ref<UnionAds> self(this);
    OnRewardAdsLoaded.Add([self] {
        UnionAds* ads = self.Get();
        if (!ads) return;
        kw::Log::Info("穿山甲广告进入序列");
        ads->HasAds = true;
    });
    OnRewarAdFinish.Add([self](bool result) {
        UnionAds* ads = self.Get();
        if (!ads) return;
        kw::Log::Info("穿山甲广告播放完毕:", TrueFalse(result));
        // Dropped before it runs, so one completed video answers once.
        Callback fn = std::move(ads->AdAction);
        ads->AdAction = nullptr;
        if (fn) fn(result);
    });
    if (RewardAds* ads = RewardAds::Instance()) ads->RequestDirty();
}

void UnionAds::LoadRewardAd() {
    if (!HasInit) {
        kw::Log::Warning("穿山甲广告未初始化");
        return;
    }
    // One video at a time: a cached one must be shown, or a running load answered, before another
    // is requested.
    if (rewardVideoAdLoadSuccess || IsRewardLoading) return;
    kw::Log::Info("请求gromore广告");
    const kw::UnionAdSlot slot = kw::UnionAdSlot::Builder()
                                     .SetCodeId(PangleSlotId())
                                     .SetRewardName("ads")
                                     .SetRewardAmount(1)
                                     .SetUserID("kk")
                                     .SetScenarioId("1233211223")
                                     .Build();
    kw::UnionAdSdk::LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(this));
    IsRewardLoading = true;
}

void UnionAds::ShowAds(Callback action) {
    kw::Log::Info("尝试播放广告");
    // Both must hold: the flag says the video was cached and not yet shown, and IsReady is the
    // SDK's own word.
    const bool ready = rewardVideoAd && rewardVideoAd->IsReady();
    if (!rewardVideoAdLoadSuccess || !ready) {
        kw::Log::Error("请先加载广告- suc", TrueFalse(rewardVideoAdLoadSuccess), " ready", TrueFalse(ready));
        return;
    }
    AdAction = std::move(action);
    // Held here: the showing may drop the adapter's reference before it ends.
    const std::shared_ptr<kw::UnionRewardVideoAd> video = rewardVideoAd;
    video->ShowRewardVideoAd(std::make_shared<RewardAdInteractionListener>(this));
    // Marks the video as spent, which lets the LoadRewardAd in OnVideoComplete through.
    rewardVideoAdLoadSuccess = false;
}

}  // namespace kindwater
