#pragma once
#include <array>
#include <string_view>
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
    virtual void SetLocalPosition(Vec3 p) { m_localPosition = p; }
    Quat localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quat q) { m_localRotation = q; }
    Vec3 localScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s) { m_localScale = s; }
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 e) { m_localRotation = Quat::Euler(e.x, e.y, e.z); }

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

protected:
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
};

}  // namespace kw
