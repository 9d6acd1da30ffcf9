/*
 * Callback interface that UnionRewardVideoAd calls for a video it is asked to show; each event is
 * pure virtual, so an implementation must define them all.
 */
#pragma once
#include <string>

#include "engine/services/UnionRewardInfo.h"

namespace kw {

// Events of a union SDK rewarded video while it shows.
class UnionRewardAdInteractionListener {
public:
    virtual ~UnionRewardAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdRenderFail(int code, const std::string& message) = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    // Ends the showing: no OnAdClose follows.
    virtual void OnVideoError(int code, const std::string& message) = 0;
    virtual void OnRewardVerify(bool rewardVerify) = 0;
    virtual void OnRewardArrived(bool isRewardValid, const UnionRewardInfo& info) = 0;
    virtual void OnVideoSkip() = 0;
    virtual void OnWaterfallRewardFail(const std::string& info) = 0;
    // The video keeps its state, so a cached one can be shown later.
    virtual void OnAdShowFail(int code, const std::string& message) = 0;
};

}  // namespace kw
