#include "engine/ui/Raycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRenderer.h"

namespace kw {
namespace {
std::vector<GraphicHit>& Scratch() {
    static std::vector<GraphicHit> hits;
    return hits;
}
}  // namespace

void Raycaster::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    // The scratch list is taken while in use: a nested raycast gets a list of its own.
    std::vector<GraphicHit> hits;
    hits.swap(Scratch());
    UIRenderer::RaycastAll(screen, hits);
    out.reserve(hits.size());
    for (const GraphicHit& h : hits) {
        if (!h.graphic) continue;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(h.graphic->gameObject());
        r.graphic = Ref<Graphic>(h.graphic);
        r.screenPosition = screen;
        if (const RectTransform* rt = h.graphic->rectTransform())
            r.worldPosition = rt->TransformPoint(Vec3{h.localPosition.x, h.localPosition.y, 0});
        r.sortingOrder = h.sortingOrder;
        r.depth = h.depth;
        r.index = static_cast<int>(out.size());
        out.push_back(r);
    }
    hits.clear();
    hits.swap(Scratch());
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
