/*
 * Maps a 0 to 1 value to a handle's place on its track and back. Pointer events go through
 * MoveHandleTo, which turns a screen point into a value; Set stores it, redraws the handle and
 * notifies listeners. The handle is placed only by its anchors along the bar's axis, as shares of
 * its parent rect, so it follows the track when that resizes.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Raycaster.h"

namespace kw {
namespace {
RectTransform* ParentRect(RectTransform* rt) {
    Transform* p = rt ? rt->parent() : nullptr;
    // Null for a missing handle or a parent that isn't a rect; MoveHandleTo then does nothing.
    return p && p->IsRect() ? p->AsRect() : nullptr;
}
}  // namespace

void Scrollbar::SetDirection(Direction d) {
    m_direction = d;
    UpdateVisuals();
}

float Scrollbar::value() const {
    float v = m_value;
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. m_value itself keeps the unrounded number.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return v;
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) v = 0;
    const float old = value();
    m_value = mathf::Clamp01(v);
    // Compares stepped values, so a drag within one step neither redraws nor notifies.
    if (value() == old) return;
    // Runs before the listeners, so they see the handle in its new place.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value());
}

void Scrollbar::SetSize(float v) {
    m_size = std::isnan(v) ? 0.f : mathf::Clamp01(v);
    UpdateVisuals();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    const int a = axis();
    const float movement = (1 - m_size) * value();
    Vec2 amin = handle->anchorMin(), amax = handle->anchorMax();
    if (reversed()) {
        // Mirrors the span: size 0.2 and value 0.25 give movement 0.2, so the anchors are 0.6 and
        // 0.8 instead of 0.2 and 0.4.
        amin[a] = 1 - movement - m_size;
        amax[a] = 1 - movement;
    } else {
        amin[a] = movement;
        amax[a] = movement + m_size;
    }
    handle->SetAnchorMin(amin);
    handle->SetAnchorMax(amax);
}

bool Scrollbar::MayDrag(const PointerEventData& eventData) const {
    return IsActive() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left;
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    RectTransform* handle = handleRect.Get();
    // A press on the handle leaves it still, ready to be dragged; a press elsewhere centres it
    // under the pointer.
    if (!handle || Raycaster::RectContainsScreenPoint(*handle, eventData.position)) return;
    m_offset = {};
    MoveHandleTo(eventData.position);
}

// Lets the drag start at once, without the usual minimum travel.
void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    m_offset = {};
    RectTransform* handle = handleRect.Get();
    // Tests where the press went down, since the pointer may have moved since. The offset keeps
    // the gripped spot under the pointer instead of snapping the centre to it.
    if (handle && Raycaster::RectContainsScreenPoint(*handle, eventData.pressPosition))
        m_offset = Raycaster::ScreenToLocal(*handle, eventData.pressPosition) - handle->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    MoveHandleTo(eventData.position);
}

// Puts the handle's centre (less the grip offset) under the screen point.
void Scrollbar::MoveHandleTo(Vec2 screen) {
    RectTransform* handle = handleRect.Get();
    RectTransform* track = ParentRect(handle);
    if (!track) return;
    const int a = axis();
    const Rect r = track->rect();
    const float remaining = r.size()[a] * (1 - m_size);
    // A handle that fills the track has nowhere to go, and dividing by remaining would fail.
    if (remaining <= 0) return;
    const Vec2 local = Raycaster::ScreenToLocal(*track, screen) - m_offset;
    const float handleLength = r.size()[a] * m_size;
    // On a track of 200 with size 0.2, the handle is 40 long and 160 remains. A pointer 100 along
    // gives corner 80 and value 0.5.
    const float corner = local[a] - r.min()[a] - handleLength / 2;
    const float t = mathf::Clamp01(corner / remaining);
    SetValue(reversed() ? 1 - t : t);
}

}  // namespace kw
