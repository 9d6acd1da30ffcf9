#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace kw {

class Canvas;

enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

// Keeps a root canvas at the reference resolution's proportions whatever the window size.
class CanvasScaler final : public UIBehaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.f;  // 0 matches width, 1 height, between: a logarithmic blend
    float scaleFactor = 1.f;         // ConstantPixelSize

    // The canvas scale for a screen of this size.
    float ScaleFor(Vec2 screen) const;
    // Sets the canvas on this object from kw::Screen.
    void Apply();

    void OnEnable() override;
    void Update() override;
};

}  // namespace kw
