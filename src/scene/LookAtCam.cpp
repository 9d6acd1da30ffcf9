/*
 * Finds the main camera by tag once, in Awake(), then turns the object each frame to face the
 * camera's sideways axis rather than the camera itself. Objects to the left or right therefore do
 * not twist inward.
 */
#include "src/scene/LookAtCam.h"

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"

namespace kindwater {
namespace {
// The rotation whose forward (+z) points along forward, with up kept as near as it can be.
kw::Quat LookRotation(kw::Vec3 forward, kw::Vec3 up) {
    const float length = forward.Magnitude();
    if (length == 0) return kw::Quat::Identity();
    const kw::Vec3 f = forward / length;
    kw::Vec3 r = kw::Vec3::Cross(up, f);
    // When forward is parallel to up, their cross product vanishes and could not be normalised;
    // the x axis takes its place.
    if (r.Magnitude() < 1e-6f) r = kw::Vec3::Cross({1, 0, 0}, f);
    r = r / r.Magnitude();
    const kw::Vec3 u = kw::Vec3::Cross(f, r);
    // Columns r, u, f of the rotation matrix to a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    kw::Quat q;
    // Each branch divides by four times a quaternion component chosen to be large, keeping s away
    // from zero. No rotation has trace 3, so s = 4 and w = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.f + m00 - m11 - m22) * 2;
        q = {s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s};
    }
    return q;
}
}  // namespace

void LookAtCam::Awake() {
    // A depth-first search with its own stack, ending at the first match; without one, target
    // stays unset and Update() does nothing.
    std::vector<kw::Transform*> open;
    for (kw::GameObject* root : kw::GameObject::LoadedRoots()) open.push_back(root->transform());
    while (!open.empty()) {
        kw::Transform* t = open.back();
        open.pop_back();
        if (t->gameObject()->CompareTag("MainCamera")) {
            target = kw::Ref<kw::GameObject>(t->gameObject());
            return;
        }
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
}

void LookAtCam::Update() {
    kw::GameObject* cam = target.Get();
    if (!cam) return;
    kw::Transform* camT = cam->transform();
    const kw::Vec3 right = camT->rotation() * kw::Vec3{1, 0, 0};
    rela = transform()->position() - camT->position();
    // With the camera at the origin, right along x and the object at (3, 0, 10), the point is (3,
    // 0, 0), so the object faces straight along -z.
    const kw::Vec3 point = camT->position() + right * kw::Vec3::Dot(rela, right);
    transform()->SetRotation(LookRotation(point - transform()->position(), {0, 1, 0}));
}

}  // namespace kindwater
