#pragma once
#include "engine/core/Math.h"

namespace kw {

// Fits the portrait canvas into a window of any shape: the largest rectangle of the canvas's
// aspect, centred, with bars on the remaining sides.
class Letterbox {
public:
    static constexpr int kCanvasWidth = 1080;
    static constexpr int kCanvasHeight = 1920;

    // The canvas rectangle in drawable pixels, origin top-left (as the window sees it).
    static Rect Fit(int drawableWidth, int drawableHeight, int canvasWidth = kCanvasWidth,
                    int canvasHeight = kCanvasHeight);
    // A point in drawable pixels (origin top-left) to screen pixels: origin bottom-left of the box.
    static Vec2 ToScreen(const Rect& box, Vec2 drawablePoint);
    // And back: screen pixels inside the box to drawable pixels.
    static Vec2 ToDrawable(const Rect& box, Vec2 screenPoint);
};

}  // namespace kw
