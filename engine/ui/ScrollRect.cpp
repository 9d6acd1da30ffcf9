/*
 * Scrolls a content rect by writing its anchored position, with limits worked out from the
 * content's and view's boxes in the viewport's space. Drag and wheel events move the content at
 * once; LateUpdate then applies spring and inertia, measures drag speed, and reports changes to
 * the scrollbars and listeners. CalculateOffset is the shared edge test: it returns the move that
 * would bring the content back to its limits. Scrollbars feed back through SetNormalized, while
 * updates to them are silent so the two don't drive each other in a loop.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/Scrollbar.h"

namespace kw {
namespace {

// How far content stretched past an edge by `overStretching` actually moves: less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float s = std::fabs(overStretching);
    // The result nears viewSize but doesn't pass it: with a view of 100, an overstretch of 100
    // moves 100 * (1 - 1 / 1.55), about 35.5.
    return (1 - 1 / (s * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring toward target that takes about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x); it stays between 0 and 1 for any positive step, so a long frame
    // doesn't blow up.
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True once the step has reached or crossed the target from either side; landing exactly there
    // with no speed prevents oscillation.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    // An assigned viewport wins over this object's own rect. The result can be null, so callers
    // check it.
    if (RectTransform* v = viewport.Get()) return v;
    Transform* t = transform();
    return t && t->IsRect() ? t->AsRect() : nullptr;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = ViewRect();
    if (!v) return {};
    const Rect r = v->rect();
    return {r.min(), r.max()};
}

// The content's box in the viewport's space, grown to the viewport where it is smaller (so
// a short list rests where its pivot says).
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    // With no content, the view's own box stands in, so nothing is hidden and no correction is
    // needed.
    if (!c || !v) return ViewBounds();
    // Starts inside out so that the first corner sets both min and max.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vec3& w : c->GetWorldCorners()) {
        const Vec2 p = v->InverseTransformPoint(w).xy();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    const Bounds view = ViewBounds();
    const Vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        const float size = b.max[a] - b.min[a];
        const float excess = view.size()[a] - size;
        if (excess <= 0) continue;
        // Adds the missing size on the sides the pivot chooses. With a view of 0 to 100, content
        // from 40 to 100 and pivot 1, excess is 40 and the centre is 70 - 20 = 50, so the box
        // becomes 0 to 100 and counts as at rest.
        const float centre = (b.max[a] + b.min[a]) / 2 - excess * (pivot[a] - 0.5f);
        b.min[a] = centre - view.size()[a] / 2;
        b.max[a] = centre + view.size()[a] / 2;
    }
    return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds cb = ContentBounds();
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        // A negative minOffset is a gap at the low edge, a positive maxOffset one at the high
        // edge. With a view of 0 to 100, content that would span 10 to 300 gives -10. The small
        // tolerance ignores float noise.
        const float minOffset = view.min[a] - (cb.min[a] + delta[a]);
        const float maxOffset = view.max[a] - (cb.max[a] + delta[a]);
        if (minOffset < -0.001f) offset[a] = minOffset;
        else if (maxOffset > 0.001f) offset[a] = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 cur = c->anchoredPosition();
    // A locked axis keeps its current position, whatever the drag, wheel or inertia asked for.
    if (!horizontal) position.x = cur.x;
    if (!vertical) position.y = cur.y;
    if (position == cur) return;
    c->SetAnchoredPosition(position);
}

float ScrollRect::horizontalNormalizedPosition() const {
    const Bounds view = ViewBounds(), cb = ContentBounds();
    const float hidden = cb.size().x - view.size().x;
    // With nothing to scroll there is no range to divide by, so the answer is one end or the
    // other.
    if (hidden <= 0.001f) return view.min.x > cb.min.x ? 1.f : 0.f;
    // A view of 0 to 100 over content from -50 to 250 hides 200, giving 50 / 200 = 0.25. Content
    // pulled past an edge reads below 0 or above 1.
    return (view.min.x - cb.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    const Bounds view = ViewBounds(), cb = ContentBounds();
    const float hidden = cb.size().y - view.size().y;
    if (hidden <= 0.001f) return view.min.y > cb.min.y ? 1.f : 0.f;
    return (view.min.y - cb.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalized(v.x, 0);
    SetNormalized(v.y, 1);
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c || std::isnan(value)) return;
    const Bounds view = ViewBounds(), cb = ContentBounds();
    const float hidden = cb.size()[axis] - view.size()[axis];
    // Inverts the normalized getters: for a view of 0 to 100 and content 300 long, 0.25 puts the
    // content's low edge at 0 - 0.25 * 200 = -50. The value isn't clamped, and the position is
    // written directly, so this also moves an axis that is locked for dragging.
    const float wantedMin = view.min[axis] - value * hidden;
    const float delta = wantedMin - cb.min[axis];
    if (std::fabs(delta) > 0.01f) {
        Vec2 p = c->anchoredPosition();
        p[axis] += delta;
        c->SetAnchoredPosition(p);
    }
    // Otherwise leftover inertia would carry the content away from the position just set.
    m_velocity[axis] = 0;
}

bool ScrollRect::MayDrag(const PointerEventData& eventData) const {
    // The content check here is what lets OnBeginDrag and OnDrag dereference content.
    return isActiveAndEnabled() && content && eventData.button == PointerEventData::InputButton::Left;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // A press stops a gliding list even if no drag follows.
    m_velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    RectTransform* v = ViewRect();
    if (!v) return;
    // Anchors the drag at the pointer's current position, not the press position, so movement made
    // before the drag began causes no jump.
    m_pointerStartLocal = Raycaster::ScreenToLocal(*v, eventData.position);
    m_contentStartPosition = content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!m_dragging || !MayDrag(eventData)) return;
    RectTransform* v = ViewRect();
    if (!v) return;
    const Vec2 local = Raycaster::ScreenToLocal(*v, eventData.position);
    // Works from the start of the drag rather than adding up deltas, so errors don't accumulate
    // and content held at an edge follows again once the pointer returns.
    Vec2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    const Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    // Brings the content back to the edge, which is the final answer for Clamped. Elastic then
    // gives part of the overshoot back: 100 too far in a view of 100 ends about 35.5 past the
    // edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vec2 viewSize = ViewBounds().size();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // m_velocity is kept, so LateUpdate continues with the glide.
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    // Wheel up shows what lies above: the content moves down.
    Vec2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    if (vertical && !horizontal) {
        // A list that scrolls one way takes whichever wheel axis moved more, so a sideways wheel
        // can drive a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    // Bars assigned by code after the view came up are picked up here.
    if (!(horizontalScrollbar == m_hookedH.Get()) || !(verticalScrollbar == m_hookedV.Get())) HookScrollbars();
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const Vec2 offset = CalculateOffset({});
    // During a drag the pointer owns the position, so neither spring nor inertia runs.
    if (!m_dragging && dt > 0 && (offset != Vec2{} || m_velocity != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = m_velocity[a];
                // The target is the resting edge. The spring starts from the current velocity, so
                // a fling runs into it without a sudden stop.
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                m_velocity[a] = speed;
            } else if (inertia) {
                // Raising to the power dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second, however many frames that took.
                m_velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(m_velocity[a]) < 1) m_velocity[a] = 0;
                position[a] += m_velocity[a] * dt;
            } else {
                m_velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && inertia && dt > 0) {
        // m_prevPosition still holds last frame's position here, so it must not be updated before
        // this point.
        const Vec2 moved = (c->anchoredPosition() - m_prevPosition) / dt;
        // Blends over several frames to smooth uneven pointer samples: a dt of 0.02 takes 20% of
        // the new speed.
        m_velocity = Vec2::Lerp(m_velocity, moved, std::min(1.f, dt * 10));
    }
    const Bounds view = ViewBounds(), cb = ContentBounds();
    const bool changed = !m_hasPrev || c->anchoredPosition() != m_prevPosition || view.min != m_prevViewBounds.min ||
                         view.max != m_prevViewBounds.max || cb.min != m_prevContentBounds.min ||
                         cb.max != m_prevContentBounds.max;
    if (changed) {
        const Ref<ScrollRect> self(this);
        UpdateScrollbars(offset);
        // The first pass only records a baseline and sets the bars; listeners hear of later
        // changes.
        if (m_hasPrev) onValueChanged.Invoke(normalizedPosition());
        // A listener may tear the list down, this view included.
        if (!self || !(c = content.Get())) return;
    }
    // Read again after the listeners, so a move they made isn't counted as drag speed next frame.
    // The bounds stored below predate the listeners, so such a move can still register as a change
    // next time.
    m_prevPosition = c->anchoredPosition();
    m_prevViewBounds = view;
    m_prevContentBounds = cb;
    m_hasPrev = true;
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
    const Bounds view = ViewBounds(), cb = ContentBounds();
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        // The handle shows the visible share and shrinks while overstretched: view 100 over
        // content 400 gives 0.25, and 0.2 when pulled 20 past the edge.
        h->SetSize(cb.size().x > 0 ? mathf::Clamp01((view.size().x - std::fabs(offset.x)) / cb.size().x) : 1.f);
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        v->SetSize(cb.size().y > 0 ? mathf::Clamp01((view.size().y - std::fabs(offset.y)) / cb.size().y) : 1.f);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollRect::HookScrollbars() {
    // Drops earlier subscriptions first, so hooking again doesn't make a bar call twice.
    UnhookScrollbars();
    Ref<ScrollRect> self(this);
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        m_hookedH = h;
        // Captures a Ref instead of this, so a call arriving after this view is destroyed does
        // nothing.
        m_hookH = h->onValueChanged.AddListener([self](float v) {
            if (ScrollRect* s = self.Get()) s->SetHorizontalNormalizedPosition(v);
        });
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        m_hookedV = v;
        m_hookV = v->onValueChanged.AddListener([self](float value) {
            if (ScrollRect* s = self.Get()) s->SetVerticalNormalizedPosition(value);
        });
    }
}

void ScrollRect::UnhookScrollbars() {
    // Uses the remembered bars, since the public fields may already point to others.
    if (Scrollbar* h = m_hookedH.Get()) h->onValueChanged.RemoveListener(m_hookH);
    if (Scrollbar* v = m_hookedV.Get()) v->onValueChanged.RemoveListener(m_hookV);
    m_hookedH.Reset();
    m_hookedV.Reset();
    m_hookH = m_hookV = 0;
}

void ScrollRect::OnEnable() { HookScrollbars(); }

void ScrollRect::OnDisable() {
    UnhookScrollbars();
    // A view disabled in mid-drag gets a clean start when enabled again.
    m_dragging = false;
    m_velocity = {};
}

}  // namespace kw
