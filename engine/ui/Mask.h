#pragma once
#include "engine/ui/UIBehaviour.h"

namespace kw {

// Clips the children to this object's rect; its own graphic draws unless showMaskGraphic
// is off.
class Mask final : public UIBehaviour {
public:
    bool showMaskGraphic = true;
    UiKind uiKind() const override { return UiKind::Mask; }
};

}  // namespace kw
