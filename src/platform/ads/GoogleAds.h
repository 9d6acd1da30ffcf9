#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "src/platform/ads/AdsHolder.h"

namespace kw {
class RewardedAd;
}

namespace kindwater {

// The adapter for the mobile-ads SDK. The Android ad unit serves on every platform; the iOS
// units and both app ids are settings the code does not pass.
class GoogleAds : public AdsHolder {
public:
    enum class AdsType : int32_t { banner = 0, interstitial = 1, rewardVideo = 2 };

    std::shared_ptr<kw::RewardedAd> RewardedAd;
    Callback AdAction;
    std::string AdsUnitId;
    std::string gp_appid = "ca-app-pub-7294018365520417~4815162342";
    std::string ios_appid = "ca-app-pub-7294018365520417~2718281828";
    std::string gp = "ca-app-pub-7294018365520417/3141592653";
    std::string ios = "ca-app-pub-7294018365520417/1618033988";
    std::string gp_test = "ca-app-pub-3940256099942544/5224354917";
    std::string ios_test = "ca-app-pub-3940256099942544/1712485313";

    // Takes the identifiers and IsDebug from Settings/Ads.json.
    void Awake() override;

    void Init() override;
    void LoadRewardAd() override;
    void ShowAds(Callback action) override;

private:
    void Subscribe(kw::RewardedAd& ad);
};

}  // namespace kindwater
