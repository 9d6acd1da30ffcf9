#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace kindwater {

// A see-through layer: presses, clicks and drags go on to the objects beneath it, with the
// pressed and the dragged object remembered between events.
class EventThroughView : public kw::Component,
                         public kw::IPointerDownHandler,
                         public kw::IPointerUpHandler,
                         public kw::IPointerClickHandler,
                         public kw::IInitializePotentialDragHandler,
                         public kw::IBeginDragHandler,
                         public kw::IDragHandler,
                         public kw::IEndDragHandler {
public:
    // The forwarded kinds; scroll and drop are never forwarded.
    enum class EventType : int32_t {
        OnPointerDown = 0,
        OnPointerUp = 1,
        OnPointerClick = 2,
        OnScroll = 3,
        OnInitializePotentialDrag = 4,
        OnBeginDrag = 5,
        OnDrag = 6,
        OnEndDrag = 7,
        OnDrop = 8,
    };
    // Answers whether the event may go on to the target.
    using ThroughEvent = std::function<bool(kw::GameObject* target, kw::PointerEventData& data)>;

    ThroughEvent PointerClickBefore;
    ThroughEvent PointerClickAfter;
    ThroughEvent PointerDragEndBefore;
    ThroughEvent PointerDragEndAfter;
    bool Active = true;

    bool IsDraging() const { return m_dragGo.Get() != nullptr; }
    kw::GameObject* DragGo() const { return m_dragGo.Get(); }
    kw::GameObject* CurDownGo() const { return m_curDownGo.Get(); }

    void OnPointerDown(kw::PointerEventData& eventData) override;
    void OnPointerUp(kw::PointerEventData& eventData) override;
    void OnPointerClick(kw::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(kw::PointerEventData& eventData) override;
    void OnBeginDrag(kw::PointerEventData& eventData) override;
    void OnDrag(kw::PointerEventData& eventData) override;
    void OnEndDrag(kw::PointerEventData& eventData) override;

private:
    kw::GameObject* Target(kw::PointerEventData& data, EventType kind) const;
    void Forward(kw::PointerEventData& data, EventType kind, kw::GameObject* target);

    kw::Ref<kw::GameObject> m_dragGo;
    kw::Ref<kw::GameObject> m_curDownGo;
};

}  // namespace kindwater
