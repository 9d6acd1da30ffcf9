#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventListeners.h"
#include "engine/ui/Selectable.h"

namespace kw {

class RectTransform;

// A value between a minimum and a maximum, shown by a fill rect and a handle rect and set
// by pressing or dragging along the slider.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventListeners<float> onValueChanged;

    Direction direction() const { return m_direction; }
    void SetDirection(Direction d);
    float minValue() const { return m_minValue; }
    void SetMinValue(float v);
    float maxValue() const { return m_maxValue; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool v);

    float value() const;
    // Clamped to the range (and rounded for whole numbers); reports a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    // Places fill and handle for the current value.
    void UpdateVisuals();

private:
    int axis() const { return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    bool MayDrag(const PointerEventData& eventData) const;
    void UpdateDrag(const PointerEventData& eventData);

    Direction m_direction = Direction::LeftToRight;
    float m_minValue = 0.f;
    float m_maxValue = 1.f;
    bool m_wholeNumbers = false;
    float m_value = 0.f;
    Vec2 m_offset;
};

}  // namespace kw
