#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

namespace kindwater {

// Shrinks a button while it is held, so a press is felt before the click lands.
class UIButtonEffect : public kw::Component, public kw::IPointerDownHandler, public kw::IPointerUpHandler {
public:
    static constexpr float PressedScale = 0.9f;
    static constexpr float Duration = 0.1f;

    kw::Ref<kw::Button> m_targetBtn;

    void Awake() override;
    void OnPointerDown(kw::PointerEventData& eventData) override;
    // Always springs back, even when the button turned non-interactable during the press.
    void OnPointerUp(kw::PointerEventData& eventData) override;
    // The release without an event, for relays that pressed through to this button.
    void Release();
};

}  // namespace kindwater
