#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"

namespace kw {

// A transform laid out in its parent's rectangle by anchors, pivot and size. The position
// of the pivot relative to the anchors is anchoredPosition; its local position follows.
class RectTransform final : public Transform {
public:
    RectTransform() { m_isRect = true; }

    Vec2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vec2 v) { AssignShape(m_anchorMin, v); }
    Vec2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vec2 v) { AssignShape(m_anchorMax, v); }
    Vec2 pivot() const { return m_pivot; }
    void SetPivot(Vec2 v) { AssignShape(m_pivot, v); }
    Vec2 anchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vec2 v) {
        if (Assign(m_anchoredPosition, v)) PlacedByHand();
    }
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vec2 v) { AssignShape(m_sizeDelta, v); }
    // Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local space: the pivot is at the origin. Kept until any rect's shape
    // or any parenting changes, so walks that read it per object do not climb to the root.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    std::array<Vec3, 4> GetLocalCorners() const;

    Vec3 localPosition() const override;
    void SetLocalPosition(Vec3 p) override;

    // Counts every change that can alter some rect (anchors, pivot, size, parenting).
    static uint64_t shapeRevision() { return s_shapeRevision; }
    static void MarkShapeChanged() { ++s_shapeRevision; }

    // Layout's bookkeeping: the objects marked since the last pass, taken by the layout pass
    // (each once); while a pass runs, its own writes mark nothing.
    static void TakeLayoutDirty(std::vector<Ref<RectTransform>>& out);
    static void SetLayoutMarking(bool on) { s_layoutMarking = on; }
    // Layout groups and size fitters enabled on this object.
    int layoutControllers() const { return m_layoutControllers; }
    void AddLayoutController(int delta) { m_layoutControllers += delta; }

private:
    friend class Transform;
    template <class T>
    void AssignShape(T& field, const T& value) {
        if (!Assign(field, value)) return;
        MarkShapeChanged();
        QueueLayout();
    }
    // A child a layout group places was moved by other code: the group puts it back.
    void PlacedByHand();
    void QueueLayout();
    Vec2 ParentReference() const;
    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition;
    Vec2 m_sizeDelta{100, 100};
    int m_layoutControllers = 0;
    bool m_layoutQueued = false;
    mutable uint64_t m_rectRevision = ~uint64_t{0};
    mutable Rect m_rect;
    static inline uint64_t s_shapeRevision = 0;
    static inline bool s_layoutMarking = true;
};

}  // namespace kw
