/*
 * Works out world placement through the parent chain and edits the tree of parents and children.
 * World values are not cached: each query composes the local values up to the root, and each world
 * setter converts to local first. An object without a parent is listed among its scene's roots
 * instead, so moving one means leaving one list and joining the other. SetParent does this through
 * DetachFromParent, then brings the live and active states in line with the new place.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace kw {

Vec3 Transform::localEulerAngles() const {
    // Only the z angle matters to the UI; x and y come back as 0 for pure z rotations.
    const Quat q = m_localRotation;
    constexpr float r2d = 180.f / 3.14159265358979f;
    const float sinp = 2.f * (q.w * q.x - q.y * q.z);
    // Rounding can push sinp just past 1, where asin gives NaN, so the angle is pinned to 90
    // degrees with its sign.
    float ex = std::fabs(sinp) >= 1 ? std::copysign(90.f, sinp) : std::asin(sinp) * r2d;
    float ey = std::atan2(2.f * (q.w * q.y + q.x * q.z), 1.f - 2.f * (q.x * q.x + q.y * q.y)) * r2d;
    float ez = std::atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.x * q.x + q.z * q.z)) * r2d;
    // atan2 and asin give negative angles too; -90 comes back as 270.
    auto wrap = [](float a) { return a < 0 ? a + 360.f : a; };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    // Scale, then rotation, then offset. Without rotation, a scale of 2 and a position of 5 take 3
    // to 11, and the inverse takes 11 back to (11 - 5) / 2 = 3.
    const Vec3 inParent = localPosition() + m_localRotation * Vec3::Scale(m_localScale, p);
    return m_parent ? m_parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The parent's inverse goes first, so the steps are undone from the root down to this
    // transform.
    const Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    const Vec3 v = m_localRotation.Inverse() * (inParent - localPosition());
    // An axis scaled to 0 has no inverse; it gives 0 rather than infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {div(v.x, m_localScale.x), div(v.y, m_localScale.y), div(v.z, m_localScale.z)};
}

// Like TransformPoint but without the offset, for directions and extents.
Vec3 Transform::TransformVector(Vec3 v) const {
    const Vec3 inParent = m_localRotation * Vec3::Scale(m_localScale, v);
    return m_parent ? m_parent->TransformVector(inParent) : inParent;
}

Vec3 Transform::InverseTransformVector(Vec3 world) const {
    const Vec3 inParent = m_parent ? m_parent->InverseTransformVector(world) : world;
    const Vec3 v = m_localRotation.Inverse() * inParent;
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {div(v.x, m_localScale.x), div(v.y, m_localScale.y), div(v.z, m_localScale.z)};
}

Vec3 Transform::position() const { return m_parent ? m_parent->TransformPoint(localPosition()) : localPosition(); }

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }

void Transform::SetRotation(Quat world) {
    // World rotation is parent times local, so the local one is the parent's inverse times world.
    SetLocalRotation(m_parent ? m_parent->rotation().Inverse() * world : world);
}

// Multiplies axis by axis and ignores rotation, so it is inexact where a rotated child sits under
// an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    return m_parent ? Vec3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// An empty path gives this transform itself. Among children of the same name the first in sibling
// order is taken, without trying the others if the rest of the path fails there.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as its own child, and SetParent relies on that to refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

// Leaves the object with neither parent nor scene, so SetParent has to attach it again. The old
// parent is marked for layout while m_parent still points at it.
void Transform::DetachFromParent() {
    RectTransform::MarkShapeChanged();
    if (m_parent) {
        m_parent->MarkLayoutDirty();
        auto& sib = m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        m_parent = nullptr;
    } else if (gameObject()->m_scene) {
        gameObject()->m_scene->RemoveRoot(gameObject());
        gameObject()->m_scene = nullptr;
    }
    MarkTreeChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot make '", GetName(), "' a child of its own descendant '", parent->GetName(), "'");
        return;
    }
    GameObject* go = gameObject();
    // This and the values below are taken before detaching, since afterwards the old parent and
    // scene no longer count.
    const bool wasActive = go->IsLive() && go->activeInHierarchy();
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    Scene* oldScene = go->scene();

    DetachFromParent();
    if (parent) {
        parent->m_children.push_back(this);
        m_parent = parent;
        // The live state follows the new parent: a detached tree moved under a live object becomes
        // live, and the reverse.
        if (parent->gameObject()->IsLive() != go->IsLive()) go->SetLiveRecursive(parent->gameObject()->IsLive());
    } else if (go->IsLive() || oldScene) {
        // A new root stays in the scene it was in; a live object without one joins the active
        // scene. One that is neither live nor in a scene is left without a scene.
        Scene* target = oldScene ? oldScene : SceneManager::EnsureActiveScene();
        target->AddRoot(go);
    }
    MarkTreeChanged();
    RectTransform::MarkShapeChanged();
    MarkLayoutDirty();

    if (worldPositionStays) {
        SetRotation(worldRot);
        const Vec3 ps = m_parent ? m_parent->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
        // A world scale of 3 under a parent scale of 2 gives a local 1.5; a parent axis of 0 gives
        // 0.
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
        SetPosition(worldPos);
    }

    // Compared with the state before the move, so the tree is switched on or off just when its
    // effective state flipped, and after its placement is final.
    const bool nowActive = go->IsLive() && go->activeInHierarchy();
    if (wasActive && !nowActive) {
        go->DisableTree();
    } else if (!wasActive && nowActive) {
        go->ActivateRecursive();
    }
}

int Transform::GetSiblingIndex() const {
    if (m_parent) {
        auto& sib = m_parent->m_children;
        return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
    }
    if (Scene* s = gameObject()->m_scene) return s->IndexOf(gameObject());
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (m_parent) {
        auto& sib = m_parent->m_children;
        // Removed first, so the index counts among the remaining siblings: moving a to 1 in a, b,
        // c gives b, a, c.
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        index = std::clamp(index, 0, static_cast<int>(sib.size()));
        sib.insert(sib.begin() + index, this);
    } else if (Scene* s = gameObject()->m_scene) {
        s->RemoveRoot(gameObject());
        s->AddRoot(gameObject(), index);
    }
    MarkTreeChanged();
    MarkLayoutDirty();
}

// Far beyond a real child count, so the clamp turns it into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// The cast relies on m_isRect being true for nothing but a RectTransform.
RectTransform* Transform::AsRect() { return m_isRect ? static_cast<RectTransform*>(this) : nullptr; }

}  // namespace kw
