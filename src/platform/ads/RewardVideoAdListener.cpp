/*
 * Records the outcome of a rewarded-video load in the UnionAds that started it. Any answer ends
 * the loading state; only the cached one marks the video showable and raises the loaded event.
 */
#include "src/platform/ads/RewardVideoAdListener.h"

#include "engine/core/Log.h"
#include "src/platform/ads/UnionAds.h"

namespace kindwater {

RewardVideoAdListener::RewardVideoAdListener(UnionAds* owner) : owner(owner) {}

void RewardVideoAdListener::OnError(int code, const std::string& message) {
    kw::Log::Error("OnRewardError: ", code, " =", message);
    if (UnionAds* ads = owner.Get()) ads->IsRewardLoading = false;
}

void RewardVideoAdListener::OnRewardVideoAdLoad(const std::shared_ptr<kw::UnionRewardVideoAd>& ad) {
    kw::Log::Info("穿山甲广告已加载");
    UnionAds* ads = owner.Get();
    if (!ads) return;
    ads->IsRewardLoading = false;
    ads->rewardVideoAd = ad;
}

void RewardVideoAdListener::OnRewardVideoCached(const std::shared_ptr<kw::UnionRewardVideoAd>& ad) {
    kw::Log::Info("加载缓存广告");
    UnionAds* ads = owner.Get();
    if (!ads) return;
    ads->IsRewardLoading = false;
    ads->rewardVideoAdLoadSuccess = true;
    ads->rewardVideoAd = ad;
    kw::Log::Info("结果", "True");
    // Raised last, since the handler set in UnionAds::Init declares HasAds and the video must be
    // in place by then.
    ads->OnRewardAdsLoaded.Invoke();
}

}  // namespace kindwater
