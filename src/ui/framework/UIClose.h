#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// A window that plays its closing animation before it goes.
class UIClose : public UIBase {
public:
    kw::Ref<kw::Animator> Anim;
    kw::Ref<kw::GameObject> Mute;  // shown while closing, e.g. to swallow clicks
    bool InClose = false;
    float delay = 0;

    // Closes after delay seconds; a call while already closing only changes the delay.
    void TryClose(float delay);

private:
    kw::Routine CloseAfterDelay();
};

}  // namespace kindwater
