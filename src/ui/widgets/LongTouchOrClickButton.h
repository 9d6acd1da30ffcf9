#pragma once
#include "engine/ui/EventHandlers.h"
#include "src/ui/widgets/LongTouchButton.h"

namespace kindwater {

// A hold fires the long-press action; a tap that never reached longTouchTime fires the click.
class LongTouchOrClickButton : public LongTouchButton, public kw::IPointerClickHandler {
public:
    bool m_longPressTriggered = false;
    kw::EventListeners<> m_clickAction;

    void OnPointerDown(kw::PointerEventData& eventData) override;
    void Update() override;
    void OnPointerClick(kw::PointerEventData& eventData) override;

    void AddOnClickListener(std::function<void()> action) { m_clickAction.AddListener(std::move(action)); }
    void RemoveOnClickAllListeners() { m_clickAction.RemoveAllListeners(); }
};

}  // namespace kindwater
