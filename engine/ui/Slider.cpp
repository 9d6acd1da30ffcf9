/*
 * Maps a value in a range to a 0..1 position along one axis and back. Setters go through Set,
 * which clamps, stores, moves the visuals and then notifies; pointer input takes the same path by
 * way of UpdateDrag and SetNormalizedValue. Fill and handle are placed by their anchors, so they
 * follow their parent's size without further work here.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Raycaster.h"

namespace kw {
namespace {
RectTransform* ParentRect(RectTransform* rt) {
    Transform* p = rt ? rt->parent() : nullptr;
    return p && p->IsRect() ? p->AsRect() : nullptr;
}
}  // namespace

void Slider::SetDirection(Direction d) {
    m_direction = d;
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    m_minValue = v;
    // Set redraws only when the value itself changes, so the explicit UpdateVisuals is still
    // needed: value 5 sits at 0.5 in 0..10 but at 0.25 in 0..20.
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    m_maxValue = v;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    m_wholeNumbers = v;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The limits may be given in reverse; std::clamp needs the lower one first.
    float lo = std::min(m_minValue, m_maxValue), hi = std::max(m_minValue, m_maxValue);
    // NaN would pass through the clamp and, being unequal even to itself, would count as a change
    // on each call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (m_wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return m_wholeNumbers ? std::round(m_value) : m_value; }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    const float next = ClampValue(v);
    // An unchanged value ends here, so a listener that sets the same value again doesn't loop.
    if (m_value == next) return;
    m_value = next;
    UpdateVisuals();
    // Comes last, so listeners already see the new value and the moved visuals.
    if (notify) onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (m_minValue == m_maxValue) return 0;
    // Reversed limits work as well: value 7.5 from 10 to 0 gives -2.5 / -10 = 0.25.
    return mathf::Clamp01((value() - m_minValue) / (m_maxValue - m_minValue));
}

void Slider::SetNormalizedValue(float v) { SetValue(mathf::LerpUnclamped(m_minValue, m_maxValue, mathf::Clamp01(v))); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Stored directly, so bringing the value into range on enable notifies no one.
    m_value = ClampValue(m_value);
    UpdateVisuals();
}

// Touches the anchors on the sliding axis only; those on the other axis are written back as read.
void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 amin = fill->anchorMin(), amax = fill->anchorMax();
        Image* image = fill->GetComponent<Image>();
        // A filled image shows the value through fillAmount, so its rect spans the whole axis;
        // shrinking the rect too would apply the value twice.
        if (image && image->type == Image::Type::Filled) {
            image->fillAmount = n;
            amin[a] = 0;
            amax[a] = 1;
        } else if (reversed()) {
            // Reversed, the fill grows from the far end: n = 0.25 spans 0.75 to 1.
            amin[a] = 1 - n;
            amax[a] = 1;
        } else {
            amin[a] = 0;
            amax[a] = n;
        }
        fill->SetAnchorMin(amin);
        fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 amin = handle->anchorMin(), amax = handle->anchorMax();
        const float at = reversed() ? 1 - n : n;
        // Equal anchors pin the handle to a point, so its length on this axis doesn't stretch with
        // the parent.
        amin[a] = at;
        amax[a] = at;
        handle->SetAnchorMin(amin);
        handle->SetAnchorMax(amax);
    }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
    return IsActive() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left;
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Cleared first, so a press on the track doesn't inherit the grip of an earlier handle press.
    m_offset = {};
    RectTransform* handle = handleRect.Get();
    if (handle && Raycaster::RectContainsScreenPoint(*handle, eventData.position)) {
        // Grabbing the handle off-centre keeps that grip instead of jumping.
        m_offset = Raycaster::ScreenToLocal(*handle, eventData.position) - handle->rect().center();
    } else {
        UpdateDrag(eventData);
    }
}

// The slider follows the pointer from the first movement.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData);
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The handle's parent is the track to measure against, then the fill's parent, then the
    // slider's own rect.
    RectTransform* area = ParentRect(handleRect.Get());
    if (!area) area = ParentRect(fillRect.Get());
    if (!area && transform() && transform()->IsRect()) area = transform()->AsRect();
    if (!area) return;
    const Rect r = area->rect();
    const int a = axis();
    const float size = r.size()[a];
    if (size <= 0) return;
    const Vec2 local = Raycaster::ScreenToLocal(*area, eventData.position) - m_offset;
    // With the area starting at -100 and 200 long, local 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed.
    float t = mathf::Clamp01((local[a] - r.min()[a]) / size);
    if (reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

}  // namespace kw
