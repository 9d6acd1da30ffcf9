/*
 * Keeps no listener logic of its own: the shared trigger-entry helpers do the work on Entry, and
 * adding and clearing also receive this component.
 */
#include "src/ui/framework/BaseGridHandler.h"

#include "engine/core/GameObject.h"

namespace kindwater {

void BaseGridHandler::AddTriggersListener(kw::EventTriggerType kind, std::function<void(kw::PointerEventData&)> action) {
    AddTriggerListener(*this, Entry, kind, std::move(action));
}

void BaseGridHandler::RemoveTriggersListener(kw::EventTriggerType kind) { RemoveTriggerListeners(Entry, kind); }

void BaseGridHandler::Clear() { ClearTriggerEntries(*this, Entry); }

}  // namespace kindwater
