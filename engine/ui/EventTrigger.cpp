#include "engine/ui/EventTrigger.h"

#include "engine/ui/PointerEventData.h"

namespace kw {

EventTrigger::Entry& EventTrigger::GetOrAddEntry(EventTriggerType kind) {
    for (auto& e : triggers)
        if (e && e->eventID == kind) return *e;
    auto e = std::make_shared<Entry>();
    e->eventID = kind;
    triggers.push_back(e);
    return *e;
}

void EventTrigger::AddListener(EventTriggerType kind, std::function<void(PointerEventData&)> listener) {
    GetOrAddEntry(kind).callback.AddListener(std::move(listener));
}

void EventTrigger::Run(EventTriggerType kind, PointerEventData& data) {
    // Entries held for the walk: a listener may clear the list or destroy this trigger.
    const std::vector<std::shared_ptr<Entry>> entries = triggers;
    for (const auto& e : entries)
        if (e && e->eventID == kind) e->callback.Invoke(data);
}

}  // namespace kw
