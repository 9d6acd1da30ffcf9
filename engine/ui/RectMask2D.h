#pragma once
#include "engine/ui/UIBehaviour.h"

namespace kw {

// Clips the children to this object's rect without drawing anything itself.
class RectMask2D final : public UIBehaviour {
public:
    UiKind uiKind() const override { return UiKind::RectMask; }
};

}  // namespace kw
