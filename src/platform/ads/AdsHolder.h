#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace kindwater {

// The advert network adapter that RewardAds talks to. It keeps one advert loaded and answers a
// showing through a yes/no callback: yes once the player has earned the reward. The callback
// is not called on several paths, so no caller waits for it.
class AdsHolder : public kw::Component {
public:
    using Callback = std::function<void(bool)>;

    bool HasInit = false;
    bool HasAds = false;
    // Serve the network's test advert; the scene sets it, Settings/Ads.json overrides it.
    bool IsDebug = false;

    // Virtual operations in their slot order.
    virtual void Init();
    virtual void LoadRewardAd() {}
    virtual void ShowAds(Callback action) { (void)action; }
    virtual void ShowAdsEnd() { HasAds = false; }

    // Music is quiet while an advert shows, a track that starts meanwhile too, and fades back
    // once it closes.
    static void QuietMusic();
    static void MusicBack();
};

}  // namespace kindwater
