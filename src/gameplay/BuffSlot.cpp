/*
 * Draws one buff in the list and opens its detail window on a press. The slot holds the buff
 * weakly, while BuffSystem reaches the slot through the buff to push new times.
 */
#include "src/gameplay/BuffSlot.h"

#include "engine/i18n/Localization.h"
#include "src/audio/AudioManager.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/gameplay/BuffInfoUI.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"

namespace kindwater {

void BuffSlot::SetUp(const std::shared_ptr<Buff>& shown) {
    buff = shown;
    if (!shown) return;
    const BuffCfg* cfg = ConfigManager::GetConfigByID<BuffCfg>(shown->Id);
    if (kw::Text* name = Name.Get()) name->SetText(cfg ? kw::Localization::Translate(cfg->Name) : shown->Id);
    if (kw::Image* bg = Bg.Get()) {
        // A buff without a row takes the good look, since Harmful needs one to judge.
        kw::Sprite* look = (cfg && Harmful(*cfg) ? HarmSprite : GoodSprite).Get();
        if (look) bg->SetSprite(look);
    }
    ShowTime(shown->Time);
    if (kw::Button* btn = Btn.Get()) {
        // A reused slot still carries its old listener, and a press would then run OnPress twice.
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener([this] { OnPress(); });
    }
}

void BuffSlot::ShowTime(int32_t seconds) {
    if (kw::Text* value = Value.Get()) value->SetText(MathG::ToTimeString(seconds));
}

void BuffSlot::OnPress() {
    AudioManager::Instance()->PlayOnceSingle("UI/click", 0.15f);
    std::shared_ptr<Buff> shown = buff.lock();
    if (!shown) return;
    if (BuffInfoUI* info = UIManager::OpenUI<BuffInfoUI>()) info->SetUp(shown);
}

}  // namespace kindwater
