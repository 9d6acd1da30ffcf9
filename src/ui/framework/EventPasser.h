#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventListeners.h"
#include "src/ui/widgets/UIButtonEffect.h"

namespace kindwater {

// An overlay that reacts to a tap and then hands the same event to what lies beneath it, so it
// never swallows input.
class EventPasser : public kw::Component,
                    public kw::IPointerDownHandler,
                    public kw::IPointerUpHandler,
                    public kw::IPointerClickHandler {
public:
    kw::EventListeners<> action;
    // Press effects this relay pressed through to; each is released on every pointer up.
    std::vector<kw::Ref<UIButtonEffect>> btns;

    void OnPointerDown(kw::PointerEventData& eventData) override;
    void OnPointerUp(kw::PointerEventData& eventData) override;
    void OnPointerClick(kw::PointerEventData& eventData) override;
    void OnDestroy() override;

private:
    void PassEvent(kw::PointerEventData& data, kw::EventTriggerType kind, bool isClick);
    void ReleaseButtons();
};

}  // namespace kindwater
