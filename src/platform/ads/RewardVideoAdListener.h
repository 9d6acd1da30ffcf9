#pragma once
#include "engine/core/Object.h"
#include "engine/services/UnionRewardVideoAdListener.h"

namespace kindwater {

class UnionAds;

// Hears one union load on behalf of the adapter that started it.
class RewardVideoAdListener : public kw::UnionRewardVideoAdListener {
public:
    explicit RewardVideoAdListener(UnionAds* owner);

    kw::Ref<UnionAds> owner;

    void OnError(int code, const std::string& message) override;
    void OnRewardVideoAdLoad(const std::shared_ptr<kw::UnionRewardVideoAd>& ad) override;
    void OnRewardVideoCached(const std::shared_ptr<kw::UnionRewardVideoAd>& ad) override;
};

}  // namespace kindwater
