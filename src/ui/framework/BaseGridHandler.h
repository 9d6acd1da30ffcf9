#pragma once
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventTrigger.h"
#include "src/ui/framework/TriggerEntries.h"

namespace kindwater {

// Attaches listeners for the event-trigger kinds to its own object; listeners of one kind share
// one trigger entry and run in the order they were added.
class BaseGridHandler : public kw::Component {
public:
    TriggerEntries Entry;

    void AddTriggersListener(kw::EventTriggerType kind, std::function<void(kw::PointerEventData&)> action);
    // Silences the kind; its entry stays for later listeners.
    void RemoveTriggersListener(kw::EventTriggerType kind);
    virtual void Clear();
};

}  // namespace kindwater
