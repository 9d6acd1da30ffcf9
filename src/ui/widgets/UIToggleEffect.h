#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Toggle.h"

namespace kindwater {

// The press feel of a toggle: a little smaller while held.
class UIToggleEffect : public kw::Component, public kw::IPointerDownHandler, public kw::IPointerUpHandler {
public:
    static constexpr float PressedScale = 0.95f;
    static constexpr float Duration = 0.1f;

    kw::Ref<kw::Toggle> toggle;

    void Awake() override;
    void OnPointerDown(kw::PointerEventData& eventData) override;
    void OnPointerUp(kw::PointerEventData& eventData) override;
};

}  // namespace kindwater
