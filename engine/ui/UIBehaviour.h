#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace kw {

// What the canvas walk needs to know about a UI component without probing it with casts:
// the drawing pass meets thousands of them a frame.
enum class UiKind : uint8_t { Other, Canvas, CanvasGroup, Graphic, Mask, RectMask, Layout, SizeFitter };

class UIBehaviour : public Component {
public:
    virtual UiKind uiKind() const { return UiKind::Other; }
};

}  // namespace kw
