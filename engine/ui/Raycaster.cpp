#include "engine/ui/Raycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRenderer.h"

namespace kw {
namespace {

std::vector<GraphicHit>& HitScratch() {
    static std::vector<GraphicHit> h;
    return h;
}

}  // namespace

// The drawing pass's walk answers, kept between frames until something in the trees changes:
// a pointer moves every frame over screens of thousands of graphics.
void Raycaster::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    // Scratch storage is taken while in use, so a raycast from inside a raycast is safe.
    std::vector<GraphicHit> hits;
    hits.swap(HitScratch());
    UIRenderer::RaycastRects(screen, hits);
    out.reserve(hits.size());
    const Canvas* worldFor = nullptr;
    Vec3 world{};
    for (const GraphicHit& h : hits) {
        // The point on the canvas plane, once per sorting canvas hit.
        if (h.sortingCanvas != worldFor) {
            world = h.sortingCanvas->ScreenToWorld(screen);
            worldFor = h.sortingCanvas;
        }
        RaycastResult r;
        r.gameObject = Ref<GameObject>(h.graphic->gameObject());
        r.graphic = Ref<Graphic>(h.graphic);
        r.screenPosition = screen;
        r.worldPosition = world;
        r.sortingOrder = h.sortingOrder;
        r.depth = h.depth;
        r.index = static_cast<int>(out.size());
        out.push_back(r);
    }
    hits.swap(HitScratch());
}

RaycastResult Raycaster::RaycastFirst(Vec2 screen) {
    std::vector<RaycastResult> all;
    RaycastAll(screen, all);
    return all.empty() ? RaycastResult{} : all.front();
}

Vec2 Raycaster::ScreenToLocal(const RectTransform& rect, Vec2 screen) {
    if (const Canvas* canvas = rect.GetComponentInParent<Canvas>(true)) return canvas->ScreenToLocal(rect, screen);
    return rect.InverseTransformPoint(Vec3{screen.x, screen.y, 0}).xy();
}

bool Raycaster::RectContainsScreenPoint(const RectTransform& rect, Vec2 screen) {
    return rect.rect().Contains(ScreenToLocal(rect, screen));
}

}  // namespace kw
