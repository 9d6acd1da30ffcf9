#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace kw {

// What the canvas walk needs to know about a UI component without probing it with casts:
// the drawing pass meets thousands of them a frame.
enum class UiKind : uint8_t { Other, Canvas, CanvasGroup, Graphic, Mask, RectMask, Layout, SizeFitter, LayoutElement };

class UIBehaviour : public Component {
public:
    UIBehaviour() { m_isUi = true; }
    virtual UiKind uiKind() const { return UiKind::Other; }
};

// c as a UI behaviour, or nullptr; a flag test, not a cast.
inline UIBehaviour* AsUi(Component* c) { return c && c->isUi() ? static_cast<UIBehaviour*>(c) : nullptr; }

}  // namespace kw
