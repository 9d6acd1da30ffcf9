/*
 * Turns the union SDK's callbacks during a rewarded video into changes on the UnionAds that showed
 * it. Showing and closing clear the loaded flag and quiet or restore the music; completion starts
 * the next load and fires the event that answers the caller. The other callbacks write a log line,
 * and a skip also sends the player a warning message. Callbacks that touch the adapter fetch it
 * through owner first and stop when it is gone.
 */
#include "src/platform/ads/RewardAdInteractionListener.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/services/UnionRewardVideoAd.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/platform/ads/UnionAds.h"

namespace kindwater {
namespace {

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

}  // namespace

RewardAdInteractionListener::RewardAdInteractionListener(UnionAds* owner) : owner(owner) {}

void RewardAdInteractionListener::OnAdShow() {
    kw::Log::Info("rewardVideoAd show");
    UnionAds* ads = owner.Get();
    if (!ads) return;
    // Cleared as soon as the video is on screen, so that LoadRewardAd no longer takes it for a
    // waiting advert and can fetch another.
    ads->rewardVideoAdLoadSuccess = false;
    // The adapter may hold no video by now, and then the figures are left out of the log.
    if (const auto& video = ads->rewardVideoAd)
        kw::Log::Info("ecpm:", video->GetEcpm(), " ritId:", video->GetRitId(), " network:", video->GetAdNetworkName());
    AdsHolder::QuietMusic();
}

void RewardAdInteractionListener::OnAdRenderFail(int code, const std::string& message) {
    kw::Log::Info("rewardVideoAd render fail: ", code, " ", message);
}

void RewardAdInteractionListener::OnAdVideoBarClick() { kw::Log::Info("rewardVideoAd bar click"); }

void RewardAdInteractionListener::OnAdClose() {
    kw::Log::Info("rewardVideoAd close");
    UnionAds* ads = owner.Get();
    if (!ads) return;
    ads->ShowAdsEnd();
    ads->rewardVideoAdLoadSuccess = false;
    AdsHolder::MusicBack();
}

void RewardAdInteractionListener::OnVideoComplete() {
    kw::Log::Info("rewardVideoAd complete");
    UnionAds* ads = owner.Get();
    if (!ads) return;
    ads->LoadRewardAd();
    // Raised after the reload is asked for; the handler added in UnionAds::Init takes AdAction and
    // calls it with true. A reward's verification or arrival is only logged, so completion is what
    // answers the caller.
    ads->OnRewarAdFinish.Invoke(true);
}

void RewardAdInteractionListener::OnVideoError(int code, const std::string& message) {
    kw::Log::Error("rewardVideoAd error: ", code, " ", message);
}

void RewardAdInteractionListener::OnRewardVerify(bool rewardVerify) {
    kw::Log::Info("verify:", TrueFalse(rewardVerify));
}

void RewardAdInteractionListener::OnRewardArrived(bool isRewardValid, const kw::UnionRewardInfo& info) {
    kw::Log::Info("reward name:", info.rewardName, " amount:", info.rewardAmount, " tradeId:", info.tradeId,
                  " verify:", TrueFalse(isRewardValid), " serverVerify:", TrueFalse(info.serverVerify),
                  " clientVerify:", TrueFalse(info.clientVerify), " network:", info.networkName,
                  " reason:", info.reason, " errorCode:", info.errorCode, " errorMsg:", info.errorMessage,
                  " rewardType:", info.rewardType, " proposal:", info.proposal);
}

void RewardAdInteractionListener::OnVideoSkip() {
    kw::Log::Info("用户跳过广告");
    MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO,
                                        kw::Localization::Translate("跳过广告可能会导致奖励无法发放，建议观看完整"),
                                        eInfoType::normal);
}

void RewardAdInteractionListener::OnWaterfallRewardFail(const std::string& info) {
    kw::Log::Info("rewardVideoAd waterfall fill fail: ", info);
}

void RewardAdInteractionListener::OnAdShowFail(int code, const std::string& message) {
    kw::Log::Info("rewardVideoAd show fail: ", code, " ", message);
}

}  // namespace kindwater
