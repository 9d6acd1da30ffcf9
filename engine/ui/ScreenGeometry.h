#pragma once
#include "engine/core/Math.h"
#include "engine/ui/GraphicContext.h"

namespace kw {

class Canvas;
class Transform;

// The geometry shared by the drawing pass and the raycaster, so both see the same screen.

// A child's local space to its parent's, from its scale, rotation and laid-out position.
Affine2 LocalAffine(const Transform* t, Vec2 position);
// t's local space to screen pixels through its canvas's projection. Sampled a canvas-width
// apart: a camera canvas's world units are tiny, and unit steps lose precision.
Affine2 ScreenAffine(const Canvas* canvas, const Transform* t);
// The screen rectangle that holds r mapped through m.
Rect ScreenBounds(const Affine2& m, const Rect& r);
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace kw
