/*
 * Runs the window that trades watched adverts for good deeds. A button leads to Watch, which
 * checks the allowance and asks RewardAds for a showing; a yes answer leads to Reward, which
 * grants the event and raises the count in the account's ads map. A showing that earns nothing
 * therefore uses up no allowance.
 */
#include "src/platform/ads/AdsUI.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "src/audio/AudioManager.h"
#include "src/core/GameBase.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/Statistics.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/platform/ads/RewardAds.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {
namespace {

void Play(const char* id) {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle(id, 0.15f);
}

}  // namespace

void AdsUI::Awake() {
    UIBase::Awake();
    kw::Ref<AdsUI> self(this);
    if (BgBtn) BgBtn->onClick.AddListener([self] { if (AdsUI* ui = self.Get()) ui->OnBgBtn(); });
    if (MeritBtn) MeritBtn->onClick.AddListener([self] { if (AdsUI* ui = self.Get()) ui->OnMeritBtn(); });
    if (PowerBtn) PowerBtn->onClick.AddListener([self] { if (AdsUI* ui = self.Get()) ui->OnPowerBtn(); });
}

void AdsUI::OnOpen() {
    UIBase::OnOpen();
    // Worked out on opening only; Reward closes the window, so the next opening shows the new
    // count.
    if (LimitMerit) LimitMerit->SetText(Remainder(Merit));
    if (LimitPower) LimitPower->SetText(Remainder(Power));
}

// Without an account, or with no entry for the key, nothing counts as watched.
int32_t AdsUI::Count(const Deed& deed) {
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) return 0;
    const auto& ads = root->Account->ads();
    const auto it = ads.find(deed.key);
    return it == ads.end() ? 0 : it->second;
}

// With two adverts watched, Merit reads "(3/5)".
std::string AdsUI::Remainder(const Deed& deed) {
    return "(" + std::to_string(deed.allowance - Count(deed)) + "/" + std::to_string(deed.allowance) + ")";
}

void AdsUI::OnBgBtn() {
    Play("UI/click");
    Close();
}

void AdsUI::Watch(const Deed& deed) {
    Play("UI/click");
    // For Merit, a count of 4 still passes (4 > 4 is false) and 5 is refused.
    if (Count(deed) > deed.allowance - 1) {
        MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, kw::Localization::Translate(deed.limitTerm),
                                            eInfoType::normal);
        return;
    }
    RewardAds* ads = RewardAds::Instance();
    if (!ads) {
        kw::Log::Error("No RewardAds in the scene: the Blessing window cannot show adverts");
        return;
    }
    // The callback may run after this call has returned, so it captures a copy of the deed rather
    // than the reference.
    const Deed chosen = deed;
    ads->ShowRewardAds([chosen](bool earned) {
        if (earned) Reward(chosen);
    });
}

void AdsUI::Reward(const Deed& deed) {
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) return;
    kw::Log::Info("广告奖励：", deed.eventId);
    MainUI* main = UIManager::GetUI<MainUI>();
    if (main) main->GetChests().AddEvent(deed.eventId, 0);
    (*root->Account->mutable_ads())[deed.key] += 1;
    Statistics::OnAdvert();
    if (main) main->OnChestBtn();
    // Closed by type, because this static method has no window object of its own.
    UIManager::CloseUI<AdsUI>();
    Play("UI/add");
}

}  // namespace kindwater
