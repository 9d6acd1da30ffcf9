/*
 * Places root canvases on the screen and converts points between screen, world and rect space. The
 * root, the sorting canvas and the camera are found by walking up the parents on each call, so a
 * reparented canvas needs no refresh. FitToScreen stores its result in the rect and transform,
 * which the conversions then read; for screen-space canvases it must therefore have run for the
 * current screen first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Camera.h"

namespace kw {
namespace {
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Canvases(); }

void Canvas::OnEnable() {
    Canvases().push_back(this);
    // Sized at once, so code that runs before the first drawn frame reads real rects.
    if (isRootCanvas()) FitToScreen();
}

void Canvas::OnDisable() {
    auto& v = Canvases();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Canvas* Canvas::parentCanvas() const {
    // Disabled canvases are passed over, so a canvas below one belongs to the next enabled canvas
    // up, or is itself a root.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
    Canvas* c = const_cast<Canvas*>(this);
    while (Canvas* p = c->parentCanvas()) c = p;
    return c;
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Stops at the first overriding canvas or at the root: a plain canvas inside an overriding one
    // of order 5 draws at 5, whatever the root's order.
    while (!c->overrideSorting) {
        const Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c;
}

int Canvas::renderOrder() const { return sortingCanvas()->sortingOrder; }

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    // The root decides for the whole tree; a nested canvas's own renderMode and worldCamera are
    // not consulted.
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera.Get();
}

void Canvas::FitToScreen() {
    RectTransform* rt = transform()->AsRect();
    if (!rt) return;
    const float s = scaleFactor > 0 ? scaleFactor : 1.f;
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    // A world-space canvas keeps the placement it was given.
    if (renderMode == RenderMode::WorldSpace) return;
    Rect px{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (cam) px = cam->pixelRect();
    // No screen yet (a backend sets it): keep the last size rather than collapse every rect.
    if (px.width <= 0 || px.height <= 0) return;
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    // The size is in canvas units: 1920 pixels at scale 2 make a rect 960 wide, which the
    // transform's scale stretches back to 1920.
    rt->SetSizeDelta({px.width / s, px.height / s});
    if (!cam) {
        rt->SetLocalRotation(Quat::Identity());
        rt->SetLocalScale({s, s, s});
        rt->SetPosition({px.x + px.width / 2, px.y + px.height / 2, 0});
        return;
    }
    // In front of the camera, scaled so that one canvas unit covers s pixels.
    const Transform* ct = cam->transform();
    // The perspective factor holds at distance 1, so it is divided by the plane's distance; the
    // lower bound keeps a zero distance from dividing by zero.
    const float ppu = cam->orthographic ? cam->PixelsPerUnit() : cam->PixelsPerUnit() / std::max(planeDistance, 1e-3f);
    // With s = 2 and 108 pixels per world unit, one canvas unit is 2 / 108 world units, about
    // 0.0185.
    const float unit = s / ppu;
    rt->SetRotation(ct->rotation());
    rt->SetLocalScale({unit, unit, unit});
    rt->SetPosition(cam->ScreenToWorldPoint({px.x + px.width / 2, px.y + px.height / 2, planeDistance}));
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (Camera* cam = eventCamera()) return cam->WorldToScreenPoint(world).xy();
    return world.xy();
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    const Canvas* root = rootCanvas();
    const Vec3 origin = root->transform()->position();
    if (Camera* cam = eventCamera()) {
        // The screen point is placed at the same distance from the camera as the root canvas's
        // origin.
        const float z = cam->WorldToScreenPoint(origin).z;
        return cam->ScreenToWorldPoint({screen.x, screen.y, z});
    }
    return {screen.x, screen.y, origin.z};
}

Vec2 Canvas::ScreenToLocal(const RectTransform& rect, Vec2 screen) const {
    return rect.InverseTransformPoint(ScreenToWorld(screen)).xy();
}

float Canvas::PixelsPerUnit() const {
    const float s = rootCanvas()->transform()->lossyScale().x;
    // After fitting to an orthographic camera the root's scale is s / ppu, so this product gives s
    // again.
    if (Camera* cam = eventCamera()) return s * cam->PixelsPerUnit();
    return s;
}

}  // namespace kw
