/*
 * Makes a click on the button of its own object play a paper sound and open the creature book.
 */
#include "src/gameplay/BookButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "src/audio/AudioManager.h"
#include "src/gameplay/CreatureBookUI.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

void BookButton::Awake() {
    kw::Button* button = gameObject()->GetComponent<kw::Button>();
    // A nonzero m_listener means the click is already hooked.
    if (!button || m_listener) return;
    m_listener = button->onClick.AddListener([] {
        if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/paper", 0.15f);
        UIManager::OpenUI<CreatureBookUI>();
    });
}

}  // namespace kindwater
