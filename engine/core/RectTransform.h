#pragma once
#include <array>

#include "engine/core/Transform.h"

namespace kw {

// A transform laid out in its parent's rectangle by anchors, pivot and size. The position
// of the pivot relative to the anchors is anchoredPosition; its local position follows.
class RectTransform final : public Transform {
public:
    RectTransform() { m_isRect = true; }

    Vec2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vec2 v) { Assign(m_anchorMin, v); }
    Vec2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vec2 v) { Assign(m_anchorMax, v); }
    Vec2 pivot() const { return m_pivot; }
    void SetPivot(Vec2 v) { Assign(m_pivot, v); }
    Vec2 anchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vec2 v) { Assign(m_anchoredPosition, v); }
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vec2 v) { Assign(m_sizeDelta, v); }
    // Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local space: the pivot is at the origin.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    std::array<Vec3, 4> GetLocalCorners() const;

    Vec3 localPosition() const override;
    void SetLocalPosition(Vec3 p) override;

private:
    Vec2 ParentReference() const;
    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition;
    Vec2 m_sizeDelta{100, 100};
};

}  // namespace kw
