#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

class EventPasser;
class PopInfoSystem;

// The notice window: lays the waiting notices out one by one, then closes after a quiet spell.
class PopInfoUI : public UIBase {
public:
    static constexpr const char* ItemPath = "System/Slot/MessageDefault";
    static constexpr float QuietTime = 2.5f;

    std::weak_ptr<PopInfoSystem> Sys;
    kw::Ref<kw::Transform> Node;
    float Delay = 0.2f;
    kw::Ref<EventPasser> Bg;

    // Hooks the tap catcher: a tap clears every notice and still reaches what lies below.
    void Awake() override;
    void SetUp(std::shared_ptr<PopInfoSystem> system) { Sys = std::move(system); }
    kw::Routine ShowInfoList();
    // Every notice item leaves on its next frame.
    void ClearItems();

private:
    kw::Routine ShowList();
    void BringToFront();
};

}  // namespace kindwater
