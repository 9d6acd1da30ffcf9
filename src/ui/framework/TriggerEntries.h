#pragma once
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventTrigger.h"

namespace kindwater {

// One shared event-trigger entry per kind on an object: the bookkeeping behind the relays that
// attach listeners to their own object.
using TriggerEntries = std::map<kw::EventTriggerType, std::shared_ptr<kw::EventTrigger::Entry>>;

// Adds action under kind, making the object's event trigger and the kind's entry when missing.
void AddTriggerListener(kw::Component& owner, TriggerEntries& entries, kw::EventTriggerType kind,
                        std::function<void(kw::PointerEventData&)> action);
// Silences the kind; its entry stays for later listeners.
void RemoveTriggerListeners(TriggerEntries& entries, kw::EventTriggerType kind);
void ClearTriggerEntries(kw::Component& owner, TriggerEntries& entries);

}  // namespace kindwater
