/*
 * Works out a rectangle from its parent's size, its anchors, pivot and size offset, and collects
 * the objects whose layout has to run again. Sizes come from rect(), which climbs through rect
 * parents and caches against one global shape revision; positions are built on top from the
 * anchored offset. Shape changes and hand-set positions feed the queue that TakeLayoutDirty
 * empties.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace kw {
namespace {
std::vector<Ref<RectTransform>>& LayoutQueue() {
    static std::vector<Ref<RectTransform>> queue;
    return queue;
}
}  // namespace

Rect RectTransform::rect() const {
    if (m_rectRevision == s_shapeRevision) return m_rect;
    Vec2 parentSize;
    if (Transform* p = parent(); p && p->IsRect()) parentSize = static_cast<RectTransform*>(p)->size();
    // A parent 200 wide with anchors 0 to 1 and a size delta of -20 gives 180; with pivot 0.5 the
    // rect then starts at x = -90.
    const Vec2 size{parentSize.x * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                    parentSize.y * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    m_rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    m_rectRevision = s_shapeRevision;
    return m_rect;
}

void RectTransform::QueueLayout() {
    if (m_layoutQueued || !s_layoutMarking) return;
    m_layoutQueued = true;
    LayoutQueue().push_back(Ref<RectTransform>(this));
}

void RectTransform::PlacedByHand() {
    if (Transform* p = parent(); p && p->IsRect() && static_cast<RectTransform*>(p)->m_layoutControllers > 0)
        QueueLayout();
}

void RectTransform::TakeLayoutDirty(std::vector<Ref<RectTransform>>& out) {
    out.clear();
    // The swap hands the emptied buffer back to the queue. Entries may refer to destroyed objects,
    // which read as null.
    out.swap(LayoutQueue());
    for (const Ref<RectTransform>& r : out)
        if (RectTransform* rt = r.Get()) rt->m_layoutQueued = false;
}

void Transform::MarkLayoutDirty() {
    if (m_isRect) static_cast<RectTransform*>(this)->QueueLayout();
}

// The point in the parent's space that anchoredPosition is measured from: the anchors'
// reference point, interpolated by the pivot between the two anchors.
Vec2 RectTransform::ParentReference() const {
    Transform* p = parent();
    if (!p || !p->IsRect()) return {};
    const Rect pr = static_cast<RectTransform*>(p)->rect();
    // With a parent rect from x = -100, 200 wide, anchors 0.25 to 0.75 and pivot 0.5, a.x is 0.5
    // and the reference lies at 0.
    const Vec2 a{m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x,
                 m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vec3 RectTransform::localPosition() const {
    const Vec2 ref = ParentReference();
    return {ref.x + m_anchoredPosition.x, ref.y + m_anchoredPosition.y, m_localPosition.z};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    const Vec2 ref = ParentReference();
    if (Assign(m_anchoredPosition, Vec2{p.x - ref.x, p.y - ref.y})) PlacedByHand();
    Assign(m_localPosition.z, p.z);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 parentSize;
    if (Transform* p = parent(); p && p->IsRect()) parentSize = static_cast<RectTransform*>(p)->size();
    Vec2 sd = m_sizeDelta;
    // On a stretched axis the result may be negative: size 150 in a parent 200 wide with anchors 0
    // to 1 stores -50.
    if (axis == 0) sd.x = size - parentSize.x * (m_anchorMax.x - m_anchorMin.x);
    else sd.y = size - parentSize.y * (m_anchorMax.y - m_anchorMin.y);
    AssignShape(m_sizeDelta, sd);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
            Vec3{r.x + r.width, r.y, 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    for (auto& v : c) v = TransformPoint(v);
    return c;
}

}  // namespace kw
