/*
 * Passes pointer events that land on the layer to what a fresh raycast finds beneath it. Each
 * handler resolves a target with Target, then Forward decides who really receives the event. A
 * press and the start of a drag use that target and remember it in m_curDownGo and m_dragGo;
 * release, drag and drag end go to the remembered object instead, wherever the pointer is by then.
 * Click and drag end can be vetoed by optional callbacks.
 */
#include "src/ui/framework/EventThroughView.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace kindwater {
namespace {

kw::EventTriggerType TriggerKind(EventThroughView::EventType kind) {
    using E = EventThroughView::EventType;
    using K = kw::EventTriggerType;
    switch (kind) {
        case E::OnPointerDown: return K::PointerDown;
        case E::OnPointerUp: return K::PointerUp;
        case E::OnPointerClick: return K::PointerClick;
        case E::OnScroll: return K::Scroll;
        case E::OnInitializePotentialDrag: return K::InitializePotentialDrag;
        case E::OnBeginDrag: return K::BeginDrag;
        case E::OnDrag: return K::Drag;
        case E::OnEndDrag: return K::EndDrag;
        case E::OnDrop: return K::Drop;
    }
    return K::PointerClick;
}

// A null target is dropped here, so callers may pass an empty raycast result or an empty
// remembered reference unchecked.
void Send(kw::GameObject* target, kw::PointerEventData& data, EventThroughView::EventType kind) {
    if (target) kw::EventDispatch::ExecuteHierarchy(target, data, TriggerKind(kind));
}

}  // namespace

kw::GameObject* EventThroughView::Target(kw::PointerEventData& data, EventType kind) const {
    kw::EventSystem* es = kw::EventSystem::current();
    if (!es) return nullptr;
    std::vector<kw::RaycastResult> hits;
    es->RaycastAll(data, hits);
    for (const kw::RaycastResult& hit : hits) {
        kw::GameObject* go = hit.gameObject.Get();
        // Layers of this type are skipped, this one included; otherwise the event would come back
        // to its own handler and be forwarded again without end.
        if (!go || go->GetComponent<EventThroughView>()) continue;
        kw::GameObject* handler = kw::EventDispatch::GetEventHandler(go, TriggerKind(kind));
        // The handler depends on the kind, so one hit can give different targets for different
        // events; with no handler the hit object itself is returned.
        return handler ? handler : go;
    }
    return nullptr;
}

void EventThroughView::Forward(kw::PointerEventData& data, EventType kind, kw::GameObject* target) {
    // While inactive nothing is sent and neither reference changes here, yet the callbacks in
    // OnPointerClick and OnEndDrag still run.
    if (!Active) return;
    switch (kind) {
        case EventType::OnPointerDown:
            Send(target, data, kind);
            m_curDownGo = target;
            break;
        case EventType::OnPointerUp:
            // m_curDownGo is kept after the release because the click case still has to compare
            // against it.
            Send(m_curDownGo.Get(), data, kind);
            break;
        case EventType::OnPointerClick:
            // A click needs the same object as the press and is withheld while m_dragGo is set:
            // pressing A and letting go over B clicks neither.
            if (m_curDownGo.Get() == target && target && !m_dragGo) Send(target, data, kind);
            m_curDownGo = nullptr;
            break;
        case EventType::OnInitializePotentialDrag:
            Send(target, data, kind);
            break;
        case EventType::OnBeginDrag:
            // The first dragged object keeps the drag until OnEndDrag clears it.
            if (m_dragGo) break;
            Send(target, data, kind);
            m_dragGo = target;
            break;
        case EventType::OnDrag:
        case EventType::OnEndDrag:
            Send(m_dragGo.Get(), data, kind);
            break;
        case EventType::OnScroll:
        case EventType::OnDrop:
            break;
    }
}

void EventThroughView::OnPointerDown(kw::PointerEventData& eventData) {
    kw::GameObject* target = Target(eventData, EventType::OnPointerDown);
    kw::Log::Info("OnPointerDown");
    Forward(eventData, EventType::OnPointerDown, target);
}

void EventThroughView::OnPointerUp(kw::PointerEventData& eventData) {
    kw::GameObject* target = Target(eventData, EventType::OnPointerUp);
    kw::Log::Info("OnPointerUp");
    Forward(eventData, EventType::OnPointerUp, target);
}

void EventThroughView::OnPointerClick(kw::PointerEventData& eventData) {
    kw::GameObject* target = Target(eventData, EventType::OnPointerClick);
    if (!PointerClickBefore || PointerClickBefore(target, eventData)) {
        Forward(eventData, EventType::OnPointerClick, target);
        if (PointerClickAfter) PointerClickAfter(target, eventData);
    }
    kw::Log::Info("OnPointerClick");
}

void EventThroughView::OnInitializePotentialDrag(kw::PointerEventData& eventData) {
    kw::GameObject* target = Target(eventData, EventType::OnInitializePotentialDrag);
    kw::Log::Info("OnInitializePotentialDrag");
    Forward(eventData, EventType::OnInitializePotentialDrag, target);
}

void EventThroughView::OnBeginDrag(kw::PointerEventData& eventData) {
    kw::GameObject* target = Target(eventData, EventType::OnBeginDrag);
    kw::Log::Info("OnBeginDrag");
    Forward(eventData, EventType::OnBeginDrag, target);
}

void EventThroughView::OnDrag(kw::PointerEventData& eventData) {
    Forward(eventData, EventType::OnDrag, Target(eventData, EventType::OnDrag));
}

void EventThroughView::OnEndDrag(kw::PointerEventData& eventData) {
    kw::GameObject* target = Target(eventData, EventType::OnEndDrag);
    kw::Log::Info("OnEndDrag");
    if (PointerDragEndBefore && !PointerDragEndBefore(target, eventData)) return;
    Forward(eventData, EventType::OnEndDrag, target);
    if (PointerDragEndAfter) PointerDragEndAfter(target, eventData);
    // Cleared last, so that Forward can still reach the dragged object and PointerDragEndAfter can
    // still read DragGo().
    m_dragGo = nullptr;
}

}  // namespace kindwater
