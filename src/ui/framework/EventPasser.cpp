#include "src/ui/framework/EventPasser.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace kindwater {

void EventPasser::OnPointerDown(kw::PointerEventData& eventData) {
    PassEvent(eventData, kw::EventTriggerType::PointerDown, false);
}

void EventPasser::OnPointerUp(kw::PointerEventData& eventData) {
    ReleaseButtons();
    PassEvent(eventData, kw::EventTriggerType::PointerUp, false);
}

void EventPasser::OnPointerClick(kw::PointerEventData& eventData) {
    action.Invoke();
    PassEvent(eventData, kw::EventTriggerType::PointerClick, true);
}

void EventPasser::OnDestroy() { ReleaseButtons(); }

void EventPasser::ReleaseButtons() {
    for (const kw::Ref<UIButtonEffect>& effect : btns)
        if (UIButtonEffect* e = effect.Get()) e->Release();
}

void EventPasser::PassEvent(kw::PointerEventData& data, kw::EventTriggerType kind, bool isClick) {
    kw::EventSystem* es = kw::EventSystem::current();
    if (!es) return;
    std::vector<kw::RaycastResult> hits;
    es->RaycastAll(data, hits);
    const kw::GameObject* self = data.pointerCurrentRaycast.gameObject.Get();
    for (const kw::RaycastResult& hit : hits) {
        kw::GameObject* go = hit.gameObject.Get();
        if (!go || go == self || !go->activeInHierarchy()) continue;
        if (EventPasser* relay = go->GetComponent<EventPasser>()) {
            if (isClick) relay->action.Invoke();
            continue;
        }
        kw::GameObject* handler = kw::EventDispatch::ExecuteHierarchy(go, data, kind);
        if (!handler) return;
        // The handler may have gone with the event; the ref is checked before use.
        if (auto* effect = handler->GetComponent<UIButtonEffect>()) {
            kw::Ref<UIButtonEffect> ref(effect);
            if (std::find(btns.begin(), btns.end(), ref) == btns.end()) btns.push_back(ref);
        }
        return;
    }
}

}  // namespace kindwater
