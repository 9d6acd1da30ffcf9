#pragma once
#include "engine/core/Object.h"
#include "src/core/SingleMono.h"
#include "src/platform/ads/AdsHolder.h"

namespace kindwater {

// The front of rewarded adverts: the rest of the game talks to it, it talks to the adapter
// that the scene gives it.
class RewardAds : public SingleMono<RewardAds> {
public:
    kw::Ref<kindwater::AdsHolder> AdsHolder;
    bool dirtyRequest = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void InitAds();
    bool HasAds() const;
    // Loads at once; the adapter checks whether its SDK is ready.
    void RequestAds();
    // Loads on the first frame the adapter is ready.
    void RequestDirty() { dirtyRequest = true; }
    // Shows the loaded advert; with none loaded, asks for one and never calls action.
    void ShowRewardAds(AdsHolder::Callback action);
};

}  // namespace kindwater
