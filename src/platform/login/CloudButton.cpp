/*
 * Makes the button on the same object play a click and open the cloud-save window.
 */
#include "src/platform/login/CloudButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "src/audio/AudioManager.h"
#include "src/platform/login/CloudSaveUI.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

void CloudButton::Awake() {
    kw::Button* button = gameObject()->GetComponent<kw::Button>();
    // A kept listener id means the handler is attached; a second Awake adds no other.
    if (!button || m_listener) return;
    m_listener = button->onClick.AddListener([] {
        if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
        UIManager::OpenUI<CloudSaveUI>();
    });
}

}  // namespace kindwater
