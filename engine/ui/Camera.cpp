/*
 * Converts points between world space and screen pixels with one factor, pixels per world unit,
 * taken from the viewport's height and, in perspective, divided by the point's distance. Both
 * directions use the same factor, so they undo each other as long as z is kept. Enabled cameras
 * stand in a list kept by OnEnable and OnDisable, from which main() picks.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace kw {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

float Camera::PixelsPerUnit() const {
    const float h = pixelRect().height;
    if (!orthographic) {
        // Degrees times pi / 360 is half the angle in radians: 60 degrees on 1080 pixels gives
        // 1080 / (2 * 0.577), about 935.
        const float t = std::tan(fieldOfView * 3.14159265358979f / 360.f);
        return t > 0 ? h / (2.f * t) : 1.f;
    }
    // Size 5 on 1080 pixels gives 108.
    return orthographicSize > 0 ? h / (2.f * orthographicSize) : 1.f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform* t = transform();
    const Vec3 local = t->rotation().Inverse() * (world - t->position());
    const Rect r = pixelRect();
    float ppu = PixelsPerUnit();
    // Points at or behind the eye have no sensible projection; keep them finite.
    if (!orthographic) ppu /= std::max(local.z, 1e-4f);
    return {r.center().x + local.x * ppu, r.center().y + local.y * ppu, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform* t = transform();
    const Rect r = pixelRect();
    float ppu = PixelsPerUnit();
    if (!orthographic) ppu /= std::max(screen.z, 1e-4f);
    // The negated test also catches NaN; a zero factor would divide by zero below.
    if (!(ppu > 0)) return t->position();  // no screen yet
    const Vec3 local{(screen.x - r.center().x) / ppu, (screen.y - r.center().y) / ppu, screen.z};
    return t->position() + t->rotation() * local;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        // A tagged camera wins even when others were enabled earlier.
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::OnEnable() { Cameras().push_back(this); }

void Camera::OnDisable() {
    auto& v = Cameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace kw
