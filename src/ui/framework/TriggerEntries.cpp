/*
 * Keeps one entry per event kind, held both by the caller's map and by the object's event trigger,
 * so that listeners of a kind share it.
 */
#include "src/ui/framework/TriggerEntries.h"

#include "engine/core/GameObject.h"

namespace kindwater {

void AddTriggerListener(kw::Component& owner, TriggerEntries& entries, kw::EventTriggerType kind,
                        std::function<void(kw::PointerEventData&)> action) {
    auto* trigger = owner.GetComponent<kw::EventTrigger>();
    if (!trigger) trigger = owner.gameObject()->AddComponent<kw::EventTrigger>();
    auto found = entries.find(kind);
    if (found == entries.end()) {
        auto entry = std::make_shared<kw::EventTrigger::Entry>();
        entry->eventID = kind;
        trigger->triggers.push_back(entry);
        found = entries.emplace(kind, entry).first;
    }
    // The trigger holds this same entry, so a listener added later needs no second push.
    found->second->callback.AddListener(std::move(action));
}

void RemoveTriggerListeners(TriggerEntries& entries, kw::EventTriggerType kind) {
    auto found = entries.find(kind);
    if (found != entries.end()) found->second->callback.RemoveAllListeners();
}

void ClearTriggerEntries(kw::Component& owner, TriggerEntries& entries) {
    // Both sides are emptied together; an entry left in the map would collect listeners the
    // trigger no longer calls.
    entries.clear();
    if (auto* trigger = owner.GetComponent<kw::EventTrigger>()) trigger->triggers.clear();
}

}  // namespace kindwater
