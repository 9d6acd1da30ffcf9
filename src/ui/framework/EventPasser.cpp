#include "src/ui/framework/EventPasser.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace kindwater {

void EventPasser::OnPointerDown(kw::PointerEventData& eventData) {
    m_relaying = true;
    // What lies beneath is taken before the press reaches it: a pressed object may step out
    // of the raycast (a bag stack lifted into the pointer).
    kw::GameObject* beneath = Beneath(eventData, false);
    kw::GameObject* drag = beneath ? kw::EventDispatch::GetEventHandler(beneath, kw::EventTriggerType::Drag) : nullptr;
    m_drag = kw::Ref<kw::GameObject>(drag);
    m_pressed = kw::Ref<kw::GameObject>(beneath ? Pass(beneath, eventData, kw::EventTriggerType::PointerDown) : nullptr);
    // What drags beneath gets the gesture's drag, as it would with nothing over it.
    if (kw::GameObject* d = m_drag.Get()) kw::EventDispatch::Execute(d, eventData, kw::EventTriggerType::InitializePotentialDrag);
}

void EventPasser::OnPointerUp(kw::PointerEventData& eventData) {
    ReleaseButtons();
    m_relaying = false;
    // The release goes where the press went, wherever the pointer is now: an object pressed
    // through the overlay is never left waiting for its release.
    if (kw::GameObject* pressed = m_pressed.Get(); pressed && pressed->activeInHierarchy()) {
        m_pressed.Reset();
        kw::EventDispatch::Execute(pressed, eventData, kw::EventTriggerType::PointerUp);
        return;
    }
    m_pressed.Reset();
    PassEvent(eventData, kw::EventTriggerType::PointerUp, false);
}

void EventPasser::OnPointerClick(kw::PointerEventData& eventData) {
    action.Invoke();
    PassEvent(eventData, kw::EventTriggerType::PointerClick, true);
}

void EventPasser::OnBeginDrag(kw::PointerEventData& eventData) {
    kw::GameObject* drag = m_drag.Get();
    if (!drag) {
        // Nothing beneath drags: a moving tap is still a tap, as it is with no overlay.
        eventData.eligibleForClick = true;
        return;
    }
    // The pointer's way is told before the drag moves, as the engine tells it.
    Hover(eventData);
    kw::EventDispatch::Execute(drag, eventData, kw::EventTriggerType::BeginDrag);
}

void EventPasser::OnDrag(kw::PointerEventData& eventData) {
    if (!m_drag) return;
    Hover(eventData);
    if (kw::GameObject* drag = m_drag.Get()) kw::EventDispatch::Execute(drag, eventData, kw::EventTriggerType::Drag);
}

void EventPasser::OnEndDrag(kw::PointerEventData& eventData) {
    kw::GameObject* drag = m_drag.Get();
    m_drag.Reset();
    if (drag) kw::EventDispatch::Execute(drag, eventData, kw::EventTriggerType::EndDrag);
}

void EventPasser::OnDrop(kw::PointerEventData& eventData) {
    if (m_drag) PassEvent(eventData, kw::EventTriggerType::Drop, false);
}

void EventPasser::OnEnable() {
    // Shown in the middle of someone else's gesture: keep out of its way until it ends, or the
    // objects it is over would be told the pointer left them.
    if (!OtherGestureGoing(gameObject())) return;
    if (kw::Graphic* g = OwnGraphic(); g && g->raycastTarget) {
        g->raycastTarget = false;
        m_aside = true;
    }
}

void EventPasser::Update() {
    if (!m_aside || OtherGestureGoing(gameObject())) return;
    m_aside = false;
    if (kw::Graphic* g = OwnGraphic()) g->raycastTarget = true;
}

void EventPasser::OnDisable() {
    // Hidden in the middle of a gesture it relays: the engine's release would come to this
    // hidden relay and reach nobody, so the pressed object is released now.
    if (m_relaying) {
        m_relaying = false;
        kw::PointerEventData none;
        if (kw::GameObject* pressed = m_pressed.Get()) kw::EventDispatch::Execute(pressed, none, kw::EventTriggerType::PointerUp);
        if (kw::GameObject* drag = m_drag.Get()) kw::EventDispatch::Execute(drag, none, kw::EventTriggerType::EndDrag);
        m_pressed.Reset();
        m_drag.Reset();
        ReleaseButtons();
    }
    LeaveHover(nullptr);
    if (m_aside) {
        m_aside = false;
        if (kw::Graphic* g = OwnGraphic()) g->raycastTarget = true;
    }
}

void EventPasser::OnDestroy() { ReleaseButtons(); }

void EventPasser::ReleaseButtons() {
    for (const kw::Ref<UIButtonEffect>& effect : btns)
        if (UIButtonEffect* e = effect.Get()) e->Release();
}

kw::GameObject* EventPasser::Beneath(kw::PointerEventData& data, bool isClick) {
    kw::EventSystem* es = kw::EventSystem::current();
    if (!es) return nullptr;
    std::vector<kw::RaycastResult> hits;
    es->RaycastAll(data, hits);
    for (const kw::RaycastResult& hit : hits) {
        kw::GameObject* go = hit.gameObject.Get();
        if (!go || go == gameObject() || !go->activeInHierarchy()) continue;
        if (EventPasser* relay = go->GetComponent<EventPasser>()) {
            if (isClick) relay->action.Invoke();
            continue;
        }
        return go;
    }
    return nullptr;
}

kw::GameObject* EventPasser::PassEvent(kw::PointerEventData& data, kw::EventTriggerType kind, bool isClick) {
    kw::GameObject* go = Beneath(data, isClick);
    return go ? Pass(go, data, kind) : nullptr;
}

kw::GameObject* EventPasser::Pass(kw::GameObject* go, kw::PointerEventData& data, kw::EventTriggerType kind) {
    kw::GameObject* handler = kw::EventDispatch::ExecuteHierarchy(go, data, kind);
    if (!handler) return nullptr;
    // The handler may have gone with the event; the ref is checked before use.
    if (auto* effect = handler->GetComponent<UIButtonEffect>()) {
        kw::Ref<UIButtonEffect> ref(effect);
        if (std::find(btns.begin(), btns.end(), ref) == btns.end()) btns.push_back(ref);
    }
    return handler;
}

void EventPasser::Hover(kw::PointerEventData& data) {
    kw::GameObject* beneath = Beneath(data, false);
    kw::GameObject* now = beneath ? kw::EventDispatch::GetEventHandler(beneath, kw::EventTriggerType::PointerEnter) : nullptr;
    if (now == m_hover.Get()) return;
    LeaveHover(&data);
    m_hover = kw::Ref<kw::GameObject>(now);
    if (now) kw::EventDispatch::Execute(now, data, kw::EventTriggerType::PointerEnter);
}

void EventPasser::LeaveHover(kw::PointerEventData* data) {
    kw::GameObject* old = m_hover.Get();
    m_hover.Reset();
    if (!old) return;
    kw::PointerEventData none;
    kw::EventDispatch::Execute(old, data ? *data : none, kw::EventTriggerType::PointerExit);
}

bool EventPasser::OtherGestureGoing(const kw::GameObject* self) {
    kw::EventSystem* es = kw::EventSystem::current();
    if (!es) return false;
    for (int id = -1; id < 10; ++id) {
        const kw::PointerEventData* d = es->GetPointerData(id);
        if (!d) continue;
        const kw::GameObject* press = d->pointerPress.Get();
        const kw::GameObject* drag = d->pointerDrag.Get();
        if ((press && press != self) || (drag && drag != self)) return true;
    }
    return false;
}

kw::Graphic* EventPasser::OwnGraphic() const { return gameObject()->GetComponent<kw::Graphic>(); }

}  // namespace kindwater
