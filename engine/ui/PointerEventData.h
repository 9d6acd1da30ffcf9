#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

namespace kw {

// Everything one pointer's events carry. The event system keeps one per pointer and hands
// it to every handler; handlers may read it, and should copy what they keep.
class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;  // the mouse is -1, touches count from 0
    InputButton button = InputButton::Left;

    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 delta;          // movement since the previous sample
    Vec2 pressPosition;  // where the current press went down
    Vec2 scrollDelta;

    int clickCount = 0;
    double clickTime = 0;  // unscaled seconds of the last press that counted as a click

    Ref<GameObject> pointerEnter;     // innermost object the pointer is over
    Ref<GameObject> pointerPress;     // object that took the down (or handles the click)
    Ref<GameObject> rawPointerPress;  // object hit by the press, whether it handled it or not
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;      // object that will get or is getting the drag

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Objects the pointer is inside, outermost first, each of which got an enter.
    std::vector<Ref<GameObject>> hovered;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
};

}  // namespace kw
