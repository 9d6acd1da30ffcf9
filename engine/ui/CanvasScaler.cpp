/*
 * Derives a scale from the screen size and applies it to the root canvas on the same object, when
 * enabled and again in each Update, so a resized window is picked up by polling.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace kw {

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
    // Blending the logarithms keeps a 2x-wide and a 2x-tall screen symmetric around the middle.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // A 2160x1920 screen on a 1080x1920 reference has logarithms 1 and 0: match 0 gives 2, 0.5
    // about 1.41, 1 gives 1.
    return std::exp2(mathf::Lerp(logW, logH, matchWidthOrHeight));
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas()) return;
    Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Must come before fitting, which divides by it.
    canvas->scaleFactor = ScaleFor(screen);
    canvas->FitToScreen();
}

void CanvasScaler::OnEnable() { Apply(); }
void CanvasScaler::Update() { Apply(); }

}  // namespace kw
