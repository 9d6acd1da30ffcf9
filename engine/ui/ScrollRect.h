#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventListeners.h"
#include "engine/ui/UIBehaviour.h"

namespace kw {

class RectTransform;
class Scrollbar;

// Moves its content inside a viewport by dragging and by the scroll wheel, with elastic or
// clamped edges and inertia after a drag. normalizedPosition is (0, 0) at the bottom-left
// of the content and (1, 1) at its top-right.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rect when unset; a mask on it clips the content
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;       // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 60.f;   // content units per wheel notch
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    EventListeners<Vec2> onValueChanged;

    Vec2 velocity() const { return m_velocity; }
    void SetVelocity(Vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }
    bool dragging() const { return m_dragging; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    RectTransform* ViewRect() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    void SetNormalized(float value, int axis);
    void UpdateScrollbars(Vec2 offset);
    void HookScrollbars();
    void UnhookScrollbars();
    bool MayDrag(const PointerEventData& eventData) const;

    Vec2 m_velocity;
    bool m_dragging = false;
    Vec2 m_pointerStartLocal;
    Vec2 m_contentStartPosition;
    Vec2 m_prevPosition;
    Bounds m_prevContentBounds;
    Bounds m_prevViewBounds;
    bool m_hasPrev = false;
    Ref<Scrollbar> m_hookedH, m_hookedV;
    int m_hookH = 0, m_hookV = 0;
};

}  // namespace kw
