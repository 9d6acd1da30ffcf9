#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventListeners.h"
#include "engine/ui/Selectable.h"

namespace kw {

class RectTransform;

// A handle of a given size (a share of its track) whose position along the track is a
// value from 0 to 1; dragged by the handle, or moved under the pointer by a press on the
// track.
class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> handleRect;
    EventListeners<float> onValueChanged;
    int numberOfSteps = 0;  // 0 or 1: any value; more: that many evenly spaced values

    Direction direction() const { return m_direction; }
    void SetDirection(Direction d);
    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return m_size; }
    void SetSize(float v);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    void UpdateVisuals();

private:
    int axis() const { return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }
    void Set(float v, bool notify);
    bool MayDrag(const PointerEventData& eventData) const;
    void MoveHandleTo(Vec2 screen);

    Direction m_direction = Direction::LeftToRight;
    float m_value = 0.f;
    float m_size = 0.2f;
    Vec2 m_offset;
};

}  // namespace kw
