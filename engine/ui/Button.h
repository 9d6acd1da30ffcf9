#pragma once
#include "engine/ui/EventListeners.h"
#include "engine/ui/Selectable.h"

namespace kw {

// Runs its onClick listeners when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    EventListeners<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace kw
