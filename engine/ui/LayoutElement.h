#pragma once
#include "engine/ui/UIBehaviour.h"

namespace kw {

// Overrides what layout groups read from an object; a negative value leaves it alone.
class LayoutElement final : public UIBehaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    UiKind uiKind() const override { return UiKind::LayoutElement; }
};

}  // namespace kw
