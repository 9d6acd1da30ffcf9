#include "engine/ui/UIRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/ScreenGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"

namespace kw {
namespace {

struct Item {
    Graphic* graphic;
    Canvas* canvas;
    Affine2 toScreen;
    Rect rect;
    float alpha;
    bool clipped;
    bool blocks;
    bool visible;
    Rect clip;
};

struct State {
    float alpha = 1.f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    Canvas* canvas = nullptr;
};

// A node's rect and local placement, worked out from its parent's rect (handed down by the
// walk) rather than asked of the transform, which climbs the whole parent chain each time.
struct Placement {
    Rect rect;
    Vec2 position;
    bool isRect;
};

// A canvas that sorts on its own: a root, or a nested canvas that overrides the sorting.
struct Batch {
    Canvas* canvas;
    Transform* node;
    Affine2 toScreen;  // node's local space to screen pixels
    Placement place;
    State state;
    int layer;         // camera and world canvases draw under overlays
    int order;
    int seq;
    Camera* camera;
    size_t begin = 0, end = 0;
};

// Kept between frames so that a warm frame allocates nothing.
struct Scratch {
    std::vector<Item> items;
    std::vector<Batch> batches;
    std::vector<uint32_t> sorted;
    DrawList* building = nullptr;
    uint32_t textsUsed = 0;
};

Scratch& S() {
    static Scratch s;
    return s;
}

Placement Place(const Transform* t, const Rect* parentRect) {
    const RectTransform* rt = t->IsRect() ? static_cast<const RectTransform*>(t) : nullptr;
    if (!rt) return {{}, t->localPosition().xy(), false};
    if (!parentRect) return {rt->rect(), rt->localPosition().xy(), true};
    const Vec2 amin = rt->anchorMin(), amax = rt->anchorMax(), pivot = rt->pivot(), sd = rt->sizeDelta();
    const Vec2 size{parentRect->width * (amax.x - amin.x) + sd.x, parentRect->height * (amax.y - amin.y) + sd.y};
    const Vec2 a{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    const Vec2 ap = rt->anchoredPosition();
    return {{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y},
            {parentRect->x + parentRect->width * a.x + ap.x, parentRect->y + parentRect->height * a.y + ap.y},
            true};
}

void Walk(Transform* node, const Affine2& m, const Placement& place, State st, bool batchRoot, const Batch& batch) {
    GameObject* go = node->gameObject();
    if (!go->activeSelf()) return;
    Scratch& s = S();
    const State incoming = st;

    Graphic* graphics[4];
    int graphicCount = 0;
    bool clipsChildren = false, hideOwnGraphic = false;
    const auto& comps = go->components();
    // The transform is always first; every other component is looked at once.
    for (size_t i = 1; i < comps.size(); ++i) {
        auto* ui = dynamic_cast<UIBehaviour*>(comps[i].get());
        if (!ui || !ui->enabled() || ui->IsDestroying()) continue;
        switch (ui->uiKind()) {
            case UiKind::Canvas: {
                auto* c = static_cast<Canvas*>(ui);
                if (!batchRoot && c->overrideSorting) {
                    Batch nested{c, node, m, place, incoming, batch.layer, c->sortingOrder,
                                 static_cast<int>(s.batches.size()), batch.camera};
                    s.batches.push_back(nested);
                    return;
                }
                st.canvas = c;
                break;
            }
            case UiKind::CanvasGroup: {
                auto* g = static_cast<CanvasGroup*>(ui);
                if (g->ignoreParentGroups) {
                    st.alpha = g->alpha;
                    st.blocks = g->blocksRaycasts;
                } else {
                    st.alpha *= g->alpha;
                    st.blocks = st.blocks && g->blocksRaycasts;
                }
                break;
            }
            case UiKind::Graphic:
                if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(ui);
                break;
            case UiKind::Mask:
                clipsChildren = true;
                hideOwnGraphic = !static_cast<Mask*>(ui)->showMaskGraphic;
                break;
            case UiKind::RectMask: clipsChildren = true; break;
            default: break;
        }
    }
    for (int i = 0; i < graphicCount; ++i)
        s.items.push_back({graphics[i], st.canvas, m, place.rect, st.alpha, st.clipped, st.blocks, !hideOwnGraphic, st.clip});

    const auto& children = node->children();
    if (children.empty()) return;
    if (clipsChildren && place.isRect) {
        const Rect bounds = ScreenBounds(m, place.rect);
        st.clip = st.clipped ? Intersect(st.clip, bounds) : bounds;
        st.clipped = true;
    }
    for (Transform* child : children) {
        const Placement p = Place(child, place.isRect ? &place.rect : nullptr);
        Walk(child, m * LocalAffine(child, p.position), p, st, false, batch);
    }
}

// Gathers every drawn graphic, grouped by sorting batch, and the batches in drawing order.
void Collect() {
    Scratch& s = S();
    s.items.clear();
    s.batches.clear();
    s.sorted.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        Camera* cam = c->eventCamera();
        Batch b{c, c->transform(), ScreenAffine(c, c->transform()), Place(c->transform(), nullptr), State{},
                cam ? 0 : 1, c->sortingOrder,
                static_cast<int>(s.batches.size()), cam};
        s.batches.push_back(b);
    }
    // Nested overriding canvases join the list as they are met.
    for (size_t i = 0; i < s.batches.size(); ++i) {
        const size_t begin = s.items.size();
        const Batch b = s.batches[i];
        Walk(b.node, b.toScreen, b.place, b.state, true, b);
        s.batches[i].begin = begin;
        s.batches[i].end = s.items.size();
    }
    for (uint32_t i = 0; i < s.batches.size(); ++i) s.sorted.push_back(i);
    std::sort(s.sorted.begin(), s.sorted.end(), [&](uint32_t a, uint32_t b) {
        const Batch& x = s.batches[a];
        const Batch& y = s.batches[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        return x.seq < y.seq;
    });
}

}  // namespace

void UIRenderer::PrepareCanvases() {
    for (Canvas* c : Canvas::All()) {
        if (!c->isRootCanvas()) continue;
        CanvasScaler* scaler = c->GetComponent<CanvasScaler>();
        if (scaler && scaler->enabled()) scaler->Apply();
        else c->FitToScreen();
    }
    LayoutRebuilder::RebuildAll();
}

DrawText& UIRenderer::NextText(DrawList& out, uint32_t& index) {
    Scratch& s = S();
    if (s.building != &out) {
        index = static_cast<uint32_t>(out.texts.size());
        return out.texts.emplace_back();
    }
    index = s.textsUsed++;
    if (index < out.texts.size()) return out.texts[index];
    return out.texts.emplace_back();
}

void UIRenderer::BuildDrawList(DrawList& out) {
    PrepareCanvases();
    Collect();
    Scratch& s = S();
    out.vertices.clear();
    out.cmds.clear();
    s.building = &out;
    s.textsUsed = 0;
    int depth = 0;
    for (uint32_t bi : s.sorted) {
        const Batch& b = s.batches[bi];
        for (size_t i = b.begin; i < b.end; ++i) {
            const Item& it = s.items[i];
            it.graphic->m_depth = depth++;
            if (!it.visible) continue;
            GraphicContext ctx{it.toScreen, it.rect, it.alpha, it.clipped, it.clip};
            it.graphic->Populate(ctx, out);
        }
    }
    // Texts past this frame's count go; the rest keep their storage for the next frame.
    out.texts.resize(s.textsUsed);
    s.building = nullptr;
}

void UIRenderer::RaycastAll(Vec2 screen, std::vector<GraphicHit>& out) {
    out.clear();
    for (Canvas* c : Canvas::All())
        if (c->isRootCanvas()) {
            CanvasScaler* scaler = c->GetComponent<CanvasScaler>();
            if (scaler && scaler->enabled()) scaler->Apply();
            else c->FitToScreen();
        }
    Collect();
    Scratch& s = S();
    int depth = static_cast<int>(s.items.size());
    for (auto bi = s.sorted.rbegin(); bi != s.sorted.rend(); ++bi) {
        const Batch& b = s.batches[*bi];
        for (size_t i = b.end; i-- > b.begin;) {
            --depth;
            const Item& it = s.items[i];
            if (!it.graphic->raycastTarget || !it.blocks) continue;
            if (it.clipped && !it.clip.Contains(screen)) continue;
            // Scaled to nothing (a popup about to grow in): covers no point at all.
            const Affine2& m = it.toScreen;
            if (m.a * m.d - m.b * m.c == 0) continue;
            const Vec2 local = m.Inverse().Apply(screen);
            if (!it.graphic->IsRaycastLocationValid(local)) continue;
            out.push_back({it.graphic, it.canvas, b.camera, b.order, depth, local});
        }
    }
}

}  // namespace kw
