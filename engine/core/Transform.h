#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kw {

class RectTransform;

// Position, rotation and scale relative to the parent, and the list of child objects.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override = default;

    virtual Vec3 localPosition() const { return m_localPosition; }
    virtual void SetLocalPosition(Vec3 p) { Assign(m_localPosition, p); }
    Quat localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quat q) { Assign(m_localRotation, q); }
    Vec3 localScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s) { Assign(m_localScale, s); }
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e.x, e.y, e.z)); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformVector(Vec3 local) const;
    Vec3 InverseTransformVector(Vec3 world) const;

    Transform* parent() const { return m_parent; }
    // Moves this object under parent (nullptr: a root of its scene). With worldPositionStays
    // the world placement is kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;

    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    // A descendant by "a/b/c", each step a direct child's name.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    bool IsRect() const { return m_isRect; }
    RectTransform* AsRect();

    // Counts every change to placement, parenting, activation and components in any tree, so
    // that what is worked out from the trees (the UI's gathered graphics) knows when it is
    // stale. Setting a value it already has counts nothing: canvases are refitted every query.
    static uint64_t treeRevision() { return s_treeRevision; }
    static void MarkTreeChanged() { ++s_treeRevision; }

    // Tells layout that what this object asks for or where its children go may have changed
    // (a size, the child list, an activation, a component); nothing for plain transforms.
    void MarkLayoutDirty();

protected:
    // Compared bit for bit: -0 over 0 is a change, and a NaN set again is not.
    template <class T>
    static bool Assign(T& field, const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return false;
        field = value;
        MarkTreeChanged();
        return true;
    }

    bool m_isRect = false;
    Vec3 m_localPosition;

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();

    Quat m_localRotation;
    Vec3 m_localScale = Vec3::One();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    static inline uint64_t s_treeRevision = 0;
};

}  // namespace kw
