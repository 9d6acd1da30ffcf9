#include "src/ui/framework/BaseEventtrigger.h"

#include "engine/core/GameObject.h"

namespace kindwater {

void BaseEventtrigger::AddEventTriggerListener(kw::EventTriggerType kind, std::function<void(kw::PointerEventData&)> action) {
    auto* trigger = GetComponent<kw::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<kw::EventTrigger>();
    auto found = Entry.find(kind);
    if (found == Entry.end()) {
        auto entry = std::make_shared<kw::EventTrigger::Entry>();
        entry->eventID = kind;
        trigger->triggers.push_back(entry);
        found = Entry.emplace(kind, entry).first;
    }
    found->second->callback.AddListener(std::move(action));
}

void BaseEventtrigger::RemoveTriggersListener(kw::EventTriggerType kind) {
    auto found = Entry.find(kind);
    if (found != Entry.end()) found->second->callback.RemoveAllListeners();
}

void BaseEventtrigger::Clear() {
    Entry.clear();
    if (auto* trigger = GetComponent<kw::EventTrigger>()) trigger->triggers.clear();
}

}  // namespace kindwater
