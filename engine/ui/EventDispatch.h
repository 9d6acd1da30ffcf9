#pragma once
#include <cstdint>

#include "engine/ui/EventHandlers.h"

namespace kw {

class Component;
class GameObject;
class PointerEventData;

// Sends one kind of event to the handlers of an object, or bubbles it to the nearest
// object in an ancestry that handles it.
class EventDispatch {
public:
    // Calls every enabled handler of the kind on target itself; true when there was one.
    static bool Execute(GameObject* target, PointerEventData& data, EventTriggerType kind);
    // Executes on the nearest object from root up its parents (root first) that handles the
    // kind and returns it; nullptr when none does.
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data, EventTriggerType kind);
    // The object ExecuteHierarchy would deliver to, without delivering.
    static GameObject* GetEventHandler(GameObject* root, EventTriggerType kind);
    static bool CanHandle(const GameObject* go, EventTriggerType kind);
    static bool Handles(const Component* c, EventTriggerType kind);

    // Counts delivered events: anything a handler did may have moved the UI.
    static uint64_t DeliveredCount();
};

}  // namespace kw
