#pragma once
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace kw {

// Sizes its own rect to what its content asks for.
class ContentSizeFitter final : public UIBehaviour {
public:
    enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    UiKind uiKind() const override { return UiKind::SizeFitter; }
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<ContentSizeFitter*>& All();
};

}  // namespace kw
