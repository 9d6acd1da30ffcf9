#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/services/ServiceEvent.h"
#include "src/core/GameBase.h"
#include "src/platform/ads/AdsHolder.h"

namespace kw {
class UnionRewardVideoAd;
}

namespace kindwater {

// The adapter for the union advert SDK: one rewarded video loaded and cached ahead, picked by
// the root's AdsPlatform.
class UnionAds : public AdsHolder {
public:
    std::map<Platformtype, std::string> PangleId;
    std::map<Platformtype, std::string> PangleSlot;
    bool rewardVideoAdLoadSuccess = false;
    bool IsRewardLoading = false;
    Callback AdAction;
    kw::ServiceEvent<> OnRewardAdsLoaded;
    kw::ServiceEvent<bool> OnRewarAdFinish;
    // The video the SDK handed over last; shown when cached and ready.
    std::shared_ptr<kw::UnionRewardVideoAd> rewardVideoAd;
    // The app name given to the SDK at set-up.
    std::string AppName = "Kindwater";

    // Fills the identifier maps from Settings/Ads.json (built-in values where it has none).
    UnionAds();

    // The slot id for the root's AdsPlatform.
    std::string PangleSlotId() const;

    void Init() override;
    void LoadRewardAd() override;
    void ShowAds(Callback action) override;
};

}  // namespace kindwater
