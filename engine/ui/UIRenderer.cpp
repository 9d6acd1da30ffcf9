#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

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

// UI components by their dynamic type, so the walk needs no cast per component.
struct KindCache {
    struct Entry {
        const std::type_info* type;
        bool isUi;
        UiKind kind;
    };
    std::vector<Entry> entries;

    const Entry& Of(Component* c) {
        const std::type_info* t = &typeid(*c);
        for (const Entry& e : entries)
            if (e.type == t) return e;
        auto* ui = dynamic_cast<UIBehaviour*>(c);
        entries.push_back({t, ui != nullptr, ui ? ui->uiKind() : UiKind::Other});
        return entries.back();
    }
};

// A canvas group the walk met, and the one above it (-1: none). The walk keeps groups, not
// their fields: fades and raycast gates are set every frame without touching the tree.
struct GroupLink {
    CanvasGroup* group;
    int parent;
};

struct Item {
    Graphic* graphic;
    Canvas* canvas;
    Affine2 toScreen;
    Rect rect;
    int group;  // the innermost group above, -1: none
    int mask;   // the object's own mask, whose showMaskGraphic says whether it draws; -1: none
    bool isRect;
    bool clipped;
    Rect clip;
};

struct State {
    int group = -1;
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
    int seq;
    Camera* camera;
    size_t begin = 0, end = 0;
    int order = 0;     // the canvas's sorting order, read at each use
};

// One walk over the canvases. It stands while no tree changes (the revision), the same root
// canvases sit at the same screen placement and no nested canvas changes whether it sorts on
// its own; what else the walk found is read again at each use.
struct Gather {
    std::vector<Item> items;
    std::vector<Batch> batches;  // the root canvases first, in Canvas::All() order
    size_t roots = 0;
    std::vector<GroupLink> groups;
    std::vector<Mask*> masks;
    std::vector<std::pair<Canvas*, bool>> nested;  // every nested canvas met, with its overrideSorting
    uint64_t revision = 0;
    bool valid = false;
    KindCache* kinds = nullptr;

    // Brought up to date at each use.
    std::vector<uint32_t> sorted;  // batches in drawing order
    std::vector<float> alpha;      // per group
    std::vector<char> blocks;      // per group
    std::vector<char> maskShown;   // per mask
    int users = 0;                 // walks over it that call out to graphics
};

// Kept between frames so that a warm frame allocates nothing.
struct Scratch {
    Gather gather;
    KindCache kinds;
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

void Walk(Gather& g, Transform* node, const Affine2& m, const Placement& place, State st, bool batchRoot,
          const Batch& batch) {
    GameObject* go = node->gameObject();
    if (!go->activeSelf()) return;
    const State incoming = st;

    Graphic* graphics[4];
    int graphicCount = 0;
    bool clipsChildren = false;
    Mask* mask = nullptr;
    const auto& comps = go->components();
    // The transform is always first; every other component is looked at once.
    for (size_t i = 1; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        const KindCache::Entry& k = g.kinds->Of(c);
        if (!k.isUi || !c->enabled() || c->IsDestroying()) continue;
        auto* ui = static_cast<UIBehaviour*>(c);
        switch (k.kind) {
            case UiKind::Canvas: {
                auto* canvas = static_cast<Canvas*>(ui);
                if (!batchRoot) g.nested.emplace_back(canvas, canvas->overrideSorting);
                if (!batchRoot && canvas->overrideSorting) {
                    g.batches.push_back({canvas, node, m, place, incoming, batch.layer,
                                         static_cast<int>(g.batches.size()), batch.camera});
                    return;
                }
                st.canvas = canvas;
                break;
            }
            case UiKind::CanvasGroup:
                g.groups.push_back({static_cast<CanvasGroup*>(ui), st.group});
                st.group = static_cast<int>(g.groups.size()) - 1;
                break;
            case UiKind::Graphic:
                if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(ui);
                break;
            case UiKind::Mask:
                clipsChildren = true;
                mask = static_cast<Mask*>(ui);
                break;
            case UiKind::RectMask: clipsChildren = true; break;
            default: break;
        }
    }
    if (graphicCount) {
        int maskIndex = -1;
        if (mask) {
            g.masks.push_back(mask);
            maskIndex = static_cast<int>(g.masks.size()) - 1;
        }
        for (int i = 0; i < graphicCount; ++i)
            g.items.push_back({graphics[i], st.canvas, m, place.rect, st.group, maskIndex, place.isRect, st.clipped,
                               st.clip});
    }

    const auto& children = node->children();
    if (children.empty()) return;
    if (clipsChildren && place.isRect) {
        const Rect bounds = ScreenBounds(m, place.rect);
        st.clip = st.clipped ? Intersect(st.clip, bounds) : bounds;
        st.clipped = true;
    }
    for (Transform* child : children) {
        const Placement p = Place(child, place.isRect ? &place.rect : nullptr);
        Walk(g, child, m * LocalAffine(child, p.position), p, st, false, batch);
    }
}

bool Same(const Affine2& x, const Affine2& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// Gathers every drawn graphic, grouped by sorting batch.
void Build(Gather& g) {
    g.revision = Transform::treeRevision();
    g.kinds = &S().kinds;
    g.items.clear();
    g.batches.clear();
    g.groups.clear();
    g.masks.clear();
    g.nested.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        Camera* cam = c->eventCamera();
        g.batches.push_back({c, c->transform(), ScreenAffine(c, c->transform()), Place(c->transform(), nullptr),
                             State{}, cam ? 0 : 1, static_cast<int>(g.batches.size()), cam});
    }
    g.roots = g.batches.size();
    // Nested overriding canvases join the list as they are met.
    for (size_t i = 0; i < g.batches.size(); ++i) {
        const size_t begin = g.items.size();
        const Batch b = g.batches[i];
        Walk(g, b.node, b.toScreen, b.place, b.state, true, b);
        g.batches[i].begin = begin;
        g.batches[i].end = g.items.size();
    }
    g.valid = true;
}

// Whether the last walk still stands. The revision is looked at first: only while it holds
// is every pointer the walk kept alive.
bool Fresh(const Gather& g) {
    if (!g.valid || g.revision != Transform::treeRevision()) return false;
    size_t k = 0;
    for (Canvas* c : Canvas::All()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (k == g.roots) return false;
        const Batch& b = g.batches[k++];
        if (b.canvas != c || b.camera != c->eventCamera() || !Same(b.toScreen, ScreenAffine(c, c->transform())))
            return false;
    }
    if (k != g.roots) return false;
    for (const auto& [canvas, overrides] : g.nested)
        if (canvas->overrideSorting != overrides) return false;
    return true;
}

// Reads what the walk left to each use: sorting orders, group and mask fields.
void Refresh(Gather& g) {
    for (Batch& b : g.batches) b.order = b.canvas->sortingOrder;
    g.sorted.resize(g.batches.size());
    for (uint32_t i = 0; i < g.sorted.size(); ++i) g.sorted[i] = i;
    std::sort(g.sorted.begin(), g.sorted.end(), [&](uint32_t a, uint32_t b) {
        const Batch& x = g.batches[a];
        const Batch& y = g.batches[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        return x.seq < y.seq;
    });
    g.alpha.resize(g.groups.size());
    g.blocks.resize(g.groups.size());
    // A group's parent link always points back, so one pass in walk order sees parents first.
    for (size_t i = 0; i < g.groups.size(); ++i) {
        const CanvasGroup* cg = g.groups[i].group;
        const int p = g.groups[i].parent;
        const float alphaAbove = p < 0 ? 1.f : g.alpha[static_cast<size_t>(p)];
        const bool blocksAbove = p < 0 || g.blocks[static_cast<size_t>(p)];
        g.alpha[i] = cg->ignoreParentGroups ? cg->alpha : alphaAbove * cg->alpha;
        g.blocks[i] = cg->ignoreParentGroups ? cg->blocksRaycasts : blocksAbove && cg->blocksRaycasts;
    }
    g.maskShown.resize(g.masks.size());
    for (size_t i = 0; i < g.masks.size(); ++i) g.maskShown[i] = g.masks[i]->showMaskGraphic;
}

// The walk, up to date and refreshed. While a pass over the shared one calls out to graphics,
// which may change the tree and query again, a query walks afresh into spare instead.
Gather& Current(Gather& spare) {
    Gather& g = S().gather;
    Gather& use = g.users ? spare : g;
    if (&use == &spare || !Fresh(use)) Build(use);
    Refresh(use);
    return use;
}

void FitRootCanvases() {
    for (Canvas* c : Canvas::All())
        if (c->isRootCanvas()) {
            CanvasScaler* scaler = c->GetComponent<CanvasScaler>();
            if (scaler && scaler->enabled()) scaler->Apply();
            else c->FitToScreen();
        }
}

// Every raycast target under the point, nearest first. The graphics are asked last, once the
// pass over the walk is done: an IsRaycastLocationValid of their own may change the tree.
void Query(Vec2 screen, bool rectsOnly, std::vector<GraphicHit>& out) {
    out.clear();
    FitRootCanvases();
    Gather spare;
    Gather& g = Current(spare);
    int depth = static_cast<int>(g.items.size());
    for (auto bi = g.sorted.rbegin(); bi != g.sorted.rend(); ++bi) {
        const Batch& b = g.batches[*bi];
        for (size_t i = b.end; i-- > b.begin;) {
            --depth;
            const Item& it = g.items[i];
            if (rectsOnly && !it.isRect) continue;
            const Affine2& m = it.toScreen;
            // Scaled to nothing (a popup about to grow in): covers no point at all.
            if (m.a * m.d - m.b * m.c == 0) continue;
            // Unrotated rects are turned away in screen space, without the inverse's division;
            // the margin leaves the exact edge to the test in rect space.
            if (rectsOnly && m.b == 0 && m.c == 0) {
                const Rect& r = it.rect;
                const float x0 = m.a * r.x + m.tx, x1 = m.a * (r.x + r.width) + m.tx;
                const float y0 = m.d * r.y + m.ty, y1 = m.d * (r.y + r.height) + m.ty;
                const float e = 1e-3f * (1 + std::fabs(x0) + std::fabs(x1) + std::fabs(y0) + std::fabs(y1));
                if (screen.x < std::min(x0, x1) - e || screen.x > std::max(x0, x1) + e ||
                    screen.y < std::min(y0, y1) - e || screen.y > std::max(y0, y1) + e)
                    continue;
            }
            if (it.clipped && !it.clip.Contains(screen)) continue;
            const Vec2 local = m.Inverse().Apply(screen);
            // The rect first: it turns away nearly every graphic without a virtual call.
            if (rectsOnly && !it.rect.Contains(local)) continue;
            if (!it.graphic->raycastTarget || (it.group >= 0 && !g.blocks[static_cast<size_t>(it.group)])) continue;
            out.push_back({it.graphic, it.canvas, b.camera, b.order, depth, local, b.canvas});
        }
    }
    size_t kept = 0;
    for (const GraphicHit& h : out)
        if (h.graphic->IsRaycastLocationValid(h.localPosition)) out[kept++] = h;
    out.resize(kept);
}

}  // namespace

void UIRenderer::PrepareCanvases() {
    FitRootCanvases();
    LayoutRebuilder::RebuildDirty();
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
    Scratch& s = S();
    Gather spare;
    Gather& g = Current(spare);
    out.vertices.clear();
    out.cmds.clear();
    s.building = &out;
    s.textsUsed = 0;
    ++g.users;
    int depth = 0;
    for (uint32_t bi : g.sorted) {
        const Batch& b = g.batches[bi];
        for (size_t i = b.begin; i < b.end; ++i) {
            const Item& it = g.items[i];
            it.graphic->m_depth = depth++;
            if (it.mask >= 0 && !g.maskShown[static_cast<size_t>(it.mask)]) continue;
            const float alpha = it.group >= 0 ? g.alpha[static_cast<size_t>(it.group)] : 1.f;
            GraphicContext ctx{it.toScreen, it.rect, alpha, it.clipped, it.clip};
            it.graphic->Draw(ctx, out);
        }
    }
    --g.users;
    // Texts past this frame's count go; the rest keep their storage for the next frame.
    out.texts.resize(s.textsUsed);
    s.building = nullptr;
}

void UIRenderer::RaycastAll(Vec2 screen, std::vector<GraphicHit>& out) { Query(screen, false, out); }

void UIRenderer::RaycastRects(Vec2 screen, std::vector<GraphicHit>& out) { Query(screen, true, out); }

}  // namespace kw
