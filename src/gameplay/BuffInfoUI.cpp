/*
 * Fills the detail window of one buff and keeps its time current. SetUp takes a weak reference and
 * writes the texts, the emblem and the time; later BuffSystem asks Shows whether the window is on
 * a given buff before it pushes a new time or closes it.
 */
#include "src/gameplay/BuffInfoUI.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "src/audio/AudioManager.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/res/AtlasManager.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {

void SetTerm(kw::Text* text, const std::string& term) {
    if (text) text->SetText(kw::Localization::Translate(term));
}

}  // namespace

void BuffInfoUI::Awake() {
    UIBase::Awake();
    if (kw::Button* bg = BgBtn.Get()) bg->onClick.AddListener([this] { Close(); });
}

void BuffInfoUI::OnClose() {
    UIBase::OnClose();
    AudioManager::Instance()->PlayOnceSingle("UI/click", 0.15f);
}

void BuffInfoUI::SetUp(const std::shared_ptr<kindwater::Buff>& buff) {
    Buff = buff;
    if (!buff) return;
    // Without a row the three texts stay as they were, but the emblem and the time are still set.
    if (const BuffCfg* cfg = ConfigManager::GetConfigByID<BuffCfg>(buff->Id)) {
        SetTerm(Title.Get(), cfg->Name);
        SetTerm(Desc.Get(), cfg->Desc);
        SetTerm(Desc2.Get(), cfg->Desc2);
    }
    // The buff's emblem, pinned on the panel's corner: its colour tells a blessing from an omen.
    if (kw::Transform* pin = transform()->Find("Frame/Panel/Emblem")) {
        kw::Sprite* emblem = AtlasManager::GetSprite("Buffs/" + buff->Id);
        if (auto* image = pin->gameObject()->GetComponent<kw::Image>(); image && emblem) image->SetSprite(emblem);
        pin->gameObject()->SetActive(emblem != nullptr);
    }
    ShowTime(buff->Time);
}

void BuffInfoUI::ShowTime(int32_t seconds) {
    if (kw::Text* time = TimeLate.Get()) time->SetText(MathG::ToTimeString(seconds));
}

// Compares objects, not ids; once the buff has been freed the lock gives null, which matches
// nothing.
bool BuffInfoUI::Shows(const kindwater::Buff& buff) const { return Buff.lock().get() == &buff; }

}  // namespace kindwater
