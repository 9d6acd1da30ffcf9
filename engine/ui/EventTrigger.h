#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventListeners.h"

namespace kw {

class PointerEventData;

// Listeners by event kind, for objects whose reactions are wired from code rather than by
// a component of their own. Each entry holds the listeners of one kind; entries are shared
// so that their owners can keep hold of them while the list grows.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        EventListeners<PointerEventData&> callback;
    };

    std::vector<std::shared_ptr<Entry>> triggers;

    // The first entry of the kind, made and appended when there is none.
    Entry& GetOrAddEntry(EventTriggerType kind);
    void AddListener(EventTriggerType kind, std::function<void(PointerEventData&)> listener);

    void OnPointerEnter(PointerEventData& d) override { Run(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(PointerEventData& d) override { Run(EventTriggerType::PointerExit, d); }
    void OnPointerDown(PointerEventData& d) override { Run(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Run(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Run(EventTriggerType::PointerClick, d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Run(EventTriggerType::InitializePotentialDrag, d); }
    void OnBeginDrag(PointerEventData& d) override { Run(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Run(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Run(EventTriggerType::EndDrag, d); }
    void OnDrop(PointerEventData& d) override { Run(EventTriggerType::Drop, d); }
    void OnScroll(PointerEventData& d) override { Run(EventTriggerType::Scroll, d); }
    void OnSelect(PointerEventData& d) override { Run(EventTriggerType::Select, d); }
    void OnDeselect(PointerEventData& d) override { Run(EventTriggerType::Deselect, d); }

private:
    void Run(EventTriggerType kind, PointerEventData& data);
};

}  // namespace kw
