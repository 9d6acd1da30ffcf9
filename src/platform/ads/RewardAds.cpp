/*
 * Forwards advert calls to the scene's adapter and defers a load it cannot take yet. A show with
 * no advert ready or a RequestDirty sets dirtyRequest, and Update turns it into one load once the
 * adapter reports HasInit.
 */
#include "src/platform/ads/RewardAds.h"

#include "engine/core/Log.h"

namespace kindwater {

void RewardAds::Awake() { SetInstance(this); }

void RewardAds::OnDestroy() {
    if (Instance() == this) SetInstance(nullptr);
}

void RewardAds::InitAds() {
    // Qualified because the member AdsHolder hides the class of that name here.
    if (kindwater::AdsHolder* holder = AdsHolder.Get()) holder->Init();
    else kw::Log::Error("RewardAds has no AdsHolder; set one in the scene to serve adverts");
}

bool RewardAds::HasAds() const {
    const kindwater::AdsHolder* holder = AdsHolder.Get();
    return holder && holder->HasAds;
}

void RewardAds::RequestAds() {
    // A direct request replaces the waiting one, so Update does not load a second time.
    dirtyRequest = false;
    if (kindwater::AdsHolder* holder = AdsHolder.Get()) holder->LoadRewardAd();
}

void RewardAds::ShowRewardAds(AdsHolder::Callback action) {
    kw::Log::Info("尝试播放广告");
    kindwater::AdsHolder* holder = AdsHolder.Get();
    if (holder && holder->HasAds) {
        holder->ShowAds(std::move(action));
        return;
    }
    kw::Log::Info("无广告，重新请求");
    dirtyRequest = true;
}

void RewardAds::Update() {
    if (!dirtyRequest) return;
    kindwater::AdsHolder* holder = AdsHolder.Get();
    if (!holder) return;
    if (!holder->HasInit) {
        kw::Log::Info("初始化未完毕");
        return;
    }
    kw::Log::Info("从更新中请求广告");
    dirtyRequest = false;
    holder->LoadRewardAd();
}

}  // namespace kindwater
