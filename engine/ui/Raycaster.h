#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RaycastResult.h"

namespace kw {

class RectTransform;

// Raycasts against the UI: every active raycast-target graphic under a screen point whose
// canvas groups let raycasts through and whose masks show it there, nearest first.
class Raycaster {
public:
    // Reuses out's storage.
    static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);
    // The nearest hit, or an invalid result.
    static RaycastResult RaycastFirst(Vec2 screen);

    // A screen point in rect's local space (pivot at the origin), through the camera of the
    // canvas above it; without a canvas the screen is taken as world space.
    static Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screen);
    // Whether the screen point lies inside rect.
    static bool RectContainsScreenPoint(const RectTransform& rect, Vec2 screen);
};

}  // namespace kw
