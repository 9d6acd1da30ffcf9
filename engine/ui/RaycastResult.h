#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kw {

class Graphic;

// One graphic under a screen point. Results are ordered nearest first: higher canvas
// sorting order first, then later drawing order first.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vec2 screenPosition;
    Vec3 worldPosition;
    int sortingOrder = 0;
    int depth = 0;  // drawing order within the canvas tree; later draws over earlier
    int index = 0;  // position in the list of one raycast

    bool isValid() const { return gameObject.Get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

}  // namespace kw
