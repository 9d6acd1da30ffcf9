#pragma once
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventTrigger.h"
#include "src/ui/framework/TriggerEntries.h"

namespace kindwater {

// The twin of BaseGridHandler, under the name its users know.
class BaseEventtrigger : public kw::Component {
public:
    TriggerEntries Entry;

    void AddEventTriggerListener(kw::EventTriggerType kind, std::function<void(kw::PointerEventData&)> action);
    // Silences the kind; its entry stays for later listeners.
    void RemoveTriggersListener(kw::EventTriggerType kind);
    virtual void Clear();
};

}  // namespace kindwater
