#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace kw {

// A view along +z of its transform, orthographic (the UI) or perspective (the map). Screen
// pixels have their origin at the bottom-left, as in the draw list.
class Camera final : public UIBehaviour {
public:
    bool orthographic = true;
    float orthographicSize = 5.f;  // half the view's height in world units
    float fieldOfView = 60.f;      // vertical, in degrees, when perspective
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Rect rect{0, 0, 1, 1};  // viewport, normalised to the screen
    float depth = 0.f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};

    // The viewport in screen pixels.
    Rect pixelRect() const;
    float aspect() const;
    // World units to pixels along both axes (orthographic; at distance 1 when perspective).
    float PixelsPerUnit() const;

    // z of the result: the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of the input: the distance in front of the camera at which the point lies.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    // The enabled camera tagged "MainCamera", else the first enabled one.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kw
