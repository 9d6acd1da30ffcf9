#pragma once
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "src/core/SingleMono.h"

namespace kindwater {

class CamController;

// Takes part in start-up; the game reads pointers through the UI's event relays instead.
class InputManager : public SingleMono<InputManager> {
public:
    kw::Ref<CamController> Cam;
    kw::Vec3 Direction;

    void Awake() override { SetInstance(this); }
    kw::Routine Init(kw::Component* host);
};

}  // namespace kindwater
