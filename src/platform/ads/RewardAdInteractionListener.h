/*
 * Declares the callbacks by which the SDK reports on a rewarded video on screen. The constructor
 * stores the adapter, and the callbacks change that adapter's state instead of keeping any here.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/services/UnionRewardAdInteractionListener.h"

namespace kindwater {

class UnionAds;

// Hears one union video's showing on behalf of the adapter that showed it.
class RewardAdInteractionListener : public kw::UnionRewardAdInteractionListener {
public:
    explicit RewardAdInteractionListener(UnionAds* owner);

    // A reference that yields null once the adapter is gone, so a late callback has to check Get()
    // before use.
    kw::Ref<UnionAds> owner;

    void OnAdShow() override;
    void OnAdRenderFail(int code, const std::string& message) override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnVideoError(int code, const std::string& message) override;
    void OnRewardVerify(bool rewardVerify) override;
    void OnRewardArrived(bool isRewardValid, const kw::UnionRewardInfo& info) override;
    void OnVideoSkip() override;
    void OnWaterfallRewardFail(const std::string& info) override;
    void OnAdShowFail(int code, const std::string& message) override;
};

}  // namespace kindwater
