#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace kw {

class Camera;
class RectTransform;

enum class RenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a drawn UI tree. A root canvas fills the screen (overlay, or in front of its
// camera); a nested one draws inline in hierarchy order unless it overrides the sorting.
class Canvas final : public UIBehaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;     // ScreenSpaceCamera and WorldSpace; none: like an overlay
    float planeDistance = 100.f;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    float scaleFactor = 1.f;       // root canvases; a canvas scaler sets it

    UiKind uiKind() const override { return UiKind::Canvas; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The nearest enclosing canvas (not this one), or nullptr.
    Canvas* parentCanvas() const;
    // The order this canvas draws at: its own for roots and overriding canvases, else its
    // parent's.
    int renderOrder() const;
    // The canvas whose order this one draws at.
    const Canvas* sortingCanvas() const;
    // Camera in use for screen/world conversion (nullptr for overlays).
    Camera* eventCamera() const;

    // Places a root canvas for the current screen: size, scale and position of its rect.
    void FitToScreen();

    Vec2 WorldToScreen(Vec3 world) const;
    // The point on the canvas plane under a screen point.
    Vec3 ScreenToWorld(Vec2 screen) const;
    // A screen point in the local space of rect (its pivot is the origin).
    Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screen) const;
    // Canvas units to screen pixels.
    float PixelsPerUnit() const;

    // Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kw
