/*
 * A press starts a timer that Update advances each frame, and release stops it. Firing ends the
 * timing as well, so one press cannot fire twice.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventListeners.h"

namespace kindwater {

// Fires its action once per press when held for longTouchTime seconds.
class LongTouchButton : public kw::Component, public kw::IPointerDownHandler, public kw::IPointerUpHandler {
public:
    float longTouchTime = 0.5f;
    // True while a press is being timed; it turns false on firing, even with the pointer still
    // down.
    bool m_isPointerDown = false;
    float m_curTouchTime = 0;
    kw::EventListeners<> m_longTouchAction;

    void OnPointerDown(kw::PointerEventData& eventData) override;
    void OnPointerUp(kw::PointerEventData& eventData) override;
    void Update() override;

    void AddListener(std::function<void()> action) { m_longTouchAction.AddListener(std::move(action)); }
    void RemoveAllListeners() { m_longTouchAction.RemoveAllListeners(); }
};

}  // namespace kindwater
