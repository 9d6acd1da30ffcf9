/*
 * Records the camera position once in Start() and closes part of the gap to it each frame.
 */
#include "src/scene/ETCGesture.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kindwater {

void ETCGesture::Start() {
    if (Cam) Fix = Cam->transform()->position();
}

void ETCGesture::LateUpdate() {
    if (!Cam) return;
    kw::Transform* t = Cam->transform();
    // Capped at 1, so a long frame lands on Fix instead of passing it.
    const float k = std::clamp(Speed * kw::Time::deltaTime(), 0.f, 1.f);
    const kw::Vec3 at = t->position();
    t->SetPosition(at + (Fix - at) * k);
}

}  // namespace kindwater
