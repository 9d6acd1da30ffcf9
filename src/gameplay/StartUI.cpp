#include "src/gameplay/StartUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "src/audio/AudioManager.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"

namespace kindwater {

void StartUI::Awake() {
    UIBase::Awake();
    if (!Start || m_listener) return;
    kw::Ref<StartUI> self(this);
    m_listener = Start->onClick.AddListener([self] {
        if (StartUI* ui = self.Get()) ui->OnStartPressed();
    });
}

void StartUI::OnStartPressed() {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
    // The window stays up while the main scene loads: a second press must not credit the
    // offline time again or load the scene twice.
    Battle* battle = Battle::Instance();
    if (battle && battle->Started()) return;
    GameBase* root = GameBase::Instance();
    if (root && root->IsChina) root->StartAnti();
    else EnterGame();
}

void StartUI::EnterGame() {
    Battle* battle = Battle::Instance();
    if (!battle) {
        kw::Log::Error("进入游戏失败：场景中没有 Battle");
        return;
    }
    if (battle->Started()) return;
    battle->StartBattle();
}

}  // namespace kindwater
