/*
 * Delivers pointer events to the components of an object that implement the matching handler
 * interface. GetEventHandler climbs to the nearest object able to handle a kind, Execute calls the
 * handlers on one object, and ExecuteHierarchy does both in turn. Handles and Call switch over the
 * same kinds and must be extended together: the first decides which components are gathered, the
 * second makes the call. Components that are inactive, disabled or being destroyed are passed
 * over.
 */
#include "engine/ui/EventDispatch.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace kw {
namespace {
// Counts the Execute calls that found a handler, not the handlers run.
uint64_t g_delivered = 0;

template <class I>
I* As(Component* c) {
    // The interfaces are separate bases beside Component, so only a dynamic cast can cross over to
    // them; it gives null when c lacks the interface.
    return dynamic_cast<I*>(c);
}

// Calls the handler of the kind on c; false when c does not handle it.
bool Call(Component* c, PointerEventData& d, EventTriggerType kind) {
    switch (kind) {
    case EventTriggerType::PointerEnter:
        // The comma operator runs the handler first and then yields true.
        if (auto* h = As<IPointerEnterHandler>(c)) return h->OnPointerEnter(d), true;
        return false;
    case EventTriggerType::PointerExit:
        if (auto* h = As<IPointerExitHandler>(c)) return h->OnPointerExit(d), true;
        return false;
    case EventTriggerType::PointerDown:
        if (auto* h = As<IPointerDownHandler>(c)) return h->OnPointerDown(d), true;
        return false;
    case EventTriggerType::PointerUp:
        if (auto* h = As<IPointerUpHandler>(c)) return h->OnPointerUp(d), true;
        return false;
    case EventTriggerType::PointerClick:
        if (auto* h = As<IPointerClickHandler>(c)) return h->OnPointerClick(d), true;
        return false;
    case EventTriggerType::Drag:
        if (auto* h = As<IDragHandler>(c)) return h->OnDrag(d), true;
        return false;
    case EventTriggerType::Drop:
        if (auto* h = As<IDropHandler>(c)) return h->OnDrop(d), true;
        return false;
    case EventTriggerType::Scroll:
        if (auto* h = As<IScrollHandler>(c)) return h->OnScroll(d), true;
        return false;
    case EventTriggerType::Select:
        if (auto* h = As<ISelectHandler>(c)) return h->OnSelect(d), true;
        return false;
    case EventTriggerType::Deselect:
        if (auto* h = As<IDeselectHandler>(c)) return h->OnDeselect(d), true;
        return false;
    case EventTriggerType::InitializePotentialDrag:
        if (auto* h = As<IInitializePotentialDragHandler>(c)) return h->OnInitializePotentialDrag(d), true;
        return false;
    case EventTriggerType::BeginDrag:
        if (auto* h = As<IBeginDragHandler>(c)) return h->OnBeginDrag(d), true;
        return false;
    case EventTriggerType::EndDrag:
        if (auto* h = As<IEndDragHandler>(c)) return h->OnEndDrag(d), true;
        return false;
    }
    // Reached only by a value that has no case above.
    return false;
}

GameObject* ParentOf(const GameObject* go) {
    // A root object has no parent transform, which ends the climb in GetEventHandler.
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}
}  // namespace

bool EventDispatch::Handles(const Component* c, EventTriggerType kind) {
    // The cast only lets As be reused; the component is merely tested, not changed.
    auto* mc = const_cast<Component*>(c);
    switch (kind) {
    case EventTriggerType::PointerEnter: return As<IPointerEnterHandler>(mc) != nullptr;
    case EventTriggerType::PointerExit: return As<IPointerExitHandler>(mc) != nullptr;
    case EventTriggerType::PointerDown: return As<IPointerDownHandler>(mc) != nullptr;
    case EventTriggerType::PointerUp: return As<IPointerUpHandler>(mc) != nullptr;
    case EventTriggerType::PointerClick: return As<IPointerClickHandler>(mc) != nullptr;
    case EventTriggerType::Drag: return As<IDragHandler>(mc) != nullptr;
    case EventTriggerType::Drop: return As<IDropHandler>(mc) != nullptr;
    case EventTriggerType::Scroll: return As<IScrollHandler>(mc) != nullptr;
    case EventTriggerType::Select: return As<ISelectHandler>(mc) != nullptr;
    case EventTriggerType::Deselect: return As<IDeselectHandler>(mc) != nullptr;
    case EventTriggerType::InitializePotentialDrag: return As<IInitializePotentialDragHandler>(mc) != nullptr;
    case EventTriggerType::BeginDrag: return As<IBeginDragHandler>(mc) != nullptr;
    case EventTriggerType::EndDrag: return As<IEndDragHandler>(mc) != nullptr;
    }
    return false;
}

bool EventDispatch::CanHandle(const GameObject* go, EventTriggerType kind) {
    // Null is allowed and handles nothing.
    if (!go) return false;
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled() && !c->IsDestroying() && Handles(c.get(), kind)) return true;
    return false;
}

bool EventDispatch::Execute(GameObject* target, PointerEventData& data, EventTriggerType kind) {
    if (!target) return false;
    // Gathered first: a handler may add, remove or destroy components of its object.
    std::vector<Ref<Component>> handlers;
    // The same test as in CanHandle, so an object found by GetEventHandler has something to run
    // here.
    for (const auto& c : target->components())
        if (c->isActiveAndEnabled() && !c->IsDestroying() && Handles(c.get(), kind)) handlers.emplace_back(c.get());
    if (handlers.empty()) return false;
    // Raised once per event before the handlers run: three handlers on one object add one.
    ++g_delivered;
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        // Tested again because an earlier handler may have disabled or destroyed this component;
        // the Ref then gives null instead of a dangling pointer.
        if (c && c->isActiveAndEnabled() && !c->IsDestroying()) Call(c, data, kind);
    }
    // Says that handlers were found, even if an earlier one switched the rest off.
    return true;
}

GameObject* EventDispatch::GetEventHandler(GameObject* root, EventTriggerType kind) {
    // Starts with root itself and stops at the nearest match, so a click on a label inside a
    // button reaches the button, and objects further up do not get it as well.
    for (GameObject* go = root; go; go = ParentOf(go))
        if (CanHandle(go, kind)) return go;
    return nullptr;
}

GameObject* EventDispatch::ExecuteHierarchy(GameObject* root, PointerEventData& data, EventTriggerType kind) {
    GameObject* handler = GetEventHandler(root, kind);
    if (!handler) return nullptr;
    // A handler may destroy its own object. The Ref notices this, so the caller gets null rather
    // than a dead pointer; null therefore does not prove that nothing ran.
    Ref<GameObject> keep(handler);
    Execute(handler, data, kind);
    return keep.Get();
}

// A running total that is never reset, so compare two readings to see whether events were
// delivered in between.
uint64_t EventDispatch::DeliveredCount() { return g_delivered; }

}  // namespace kw
