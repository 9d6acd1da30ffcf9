/*
 * Forwards each call to the shared trigger-entry helpers with its own Entry; adding and clearing
 * also pass the component, while removing needs only the entries.
 */
#include "src/ui/framework/BaseEventtrigger.h"

#include "engine/core/GameObject.h"

namespace kindwater {

void BaseEventtrigger::AddEventTriggerListener(kw::EventTriggerType kind, std::function<void(kw::PointerEventData&)> action) {
    AddTriggerListener(*this, Entry, kind, std::move(action));
}

void BaseEventtrigger::RemoveTriggersListener(kw::EventTriggerType kind) { RemoveTriggerListeners(Entry, kind); }

void BaseEventtrigger::Clear() { ClearTriggerEntries(*this, Entry); }

}  // namespace kindwater
