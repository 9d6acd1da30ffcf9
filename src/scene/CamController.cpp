/*
 * Moves the rig a share of its remaining distance each frame; without a target it rests where it
 * woke.
 */
#include "src/scene/CamController.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace kindwater {

void CamController::Awake() {
    SetInstance(this);
    if (Cam) PosDev = Cam->transform()->localPosition();
    TargetPos = transform()->position();
}

void CamController::LateUpdate() {
    if (Target) TargetPos = Target->position();
    // CamLerp 5 at 0.02 s covers a tenth; the clamp prevents overshoot.
    const float t = std::clamp(CamLerp * kw::Time::deltaTime(), 0.f, 1.f);
    const kw::Vec3 at = transform()->position();
    transform()->SetPosition(at + (TargetPos - at) * t);
}

}  // namespace kindwater
