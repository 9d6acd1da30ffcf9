#include "engine/ui/Raycaster.h"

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
#include "engine/ui/GraphicContext.h"
#include "engine/ui/Mask.h"

namespace kw {
namespace {

// The raycast walks the same canvases, groups, masks and sorting as the drawing pass, but
// tests the point as it goes instead of gathering every graphic, and lays the rects out top
// down: a pointer moves every frame over screens of thousands of graphics. A rule changed in
// UIRenderer's point query must change here too; a test holds the two against each other.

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
KindCache& Kinds() {
    static KindCache k;
    return k;
}

struct GroupState {
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    Canvas* canvas = nullptr;
};

struct Batch {
    Canvas* canvas;
    Transform* node;
    Affine2 toScreen;
    GroupState state;
    Vec2 parentSize;  // of node's parent, for laying node out
    bool parentIsRect;
    int layer;
    int order;
    int seq;
    Camera* camera;
    int graphics = 0;  // every graphic drawn in the batch, hit or not: drawing order counts them
    bool haveWorld = false;
    Vec3 world{};  // the point on the canvas plane, once a graphic of the batch is hit
};

struct Hit {
    Graphic* graphic;
    int batch;
    int index;  // among the batch's graphics
    Vec2 local;
};

struct Walker {
    Vec2 screen;
    std::vector<Batch> batches;
    std::vector<Hit> hits;
    KindCache& kinds = Kinds();

    void Run(Transform* node, const Affine2& m, const GroupState* in, Vec2 size, bool batchRoot, int bi);
};

// A rect child laid out in a parent of the given size: its size and its local position.
void Layout(const RectTransform* rt, Vec2 parentSize, bool parentIsRect, Vec2& size, Vec2& pos) {
    const Vec2 amin = rt->anchorMin(), amax = rt->anchorMax(), pivot = rt->pivot(), sd = rt->sizeDelta();
    const Vec2 ps = parentIsRect ? parentSize : Vec2{};
    size = {ps.x * (amax.x - amin.x) + sd.x, ps.y * (amax.y - amin.y) + sd.y};
    const Vec2 ap = rt->anchoredPosition();
    if (!parentIsRect) {
        pos = ap;
        return;
    }
    // The parent's rect starts at -pivot * size in its own space.
    const RectTransform* parent = static_cast<const RectTransform*>(rt->parent());
    const Vec2 pp = parent->pivot();
    const Vec2 a{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    pos = {-pp.x * ps.x + ps.x * a.x + ap.x, -pp.y * ps.y + ps.y * a.y + ap.y};
}

// The group state is shared down the tree and copied only where a group or a mask changes it.
void Walker::Run(Transform* node, const Affine2& m, const GroupState* in, Vec2 size, bool batchRoot, int bi) {
    GameObject* go = node->gameObject();
    if (!go->activeSelf()) return;
    GroupState own;
    const GroupState* st = in;
    auto edit = [&]() -> GroupState& {
        if (st != &own) {
            own = *in;
            st = &own;
        }
        return own;
    };

    Graphic* graphics[4];
    int graphicCount = 0;
    bool clips = false;
    const auto& comps = go->components();
    for (size_t i = 1; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        const KindCache::Entry& k = kinds.Of(c);
        if (!k.isUi || !c->enabled() || c->IsDestroying()) continue;
        switch (k.kind) {
            case UiKind::Canvas: {
                auto* canvas = static_cast<Canvas*>(static_cast<UIBehaviour*>(c));
                if (!batchRoot && canvas->overrideSorting) {
                    const Batch& parent = batches[static_cast<size_t>(bi)];
                    Transform* p = node->parent();
                    const bool pr = p && p->IsRect();
                    const Vec2 psize = pr ? static_cast<RectTransform*>(p)->size() : Vec2{};
                    batches.push_back({canvas, node, m, *in, psize, pr, parent.layer, canvas->sortingOrder,
                                       static_cast<int>(batches.size()), parent.camera});
                    return;
                }
                if (st->canvas != canvas) edit().canvas = canvas;
                break;
            }
            case UiKind::CanvasGroup: {
                auto* g = static_cast<CanvasGroup*>(static_cast<UIBehaviour*>(c));
                const bool blocks = g->ignoreParentGroups ? g->blocksRaycasts : st->blocks && g->blocksRaycasts;
                if (blocks != st->blocks) edit().blocks = blocks;
                break;
            }
            case UiKind::Graphic:
                if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(static_cast<UIBehaviour*>(c));
                break;
            case UiKind::Mask:
            case UiKind::RectMask: clips = true; break;
            default: break;
        }
    }

    const bool isRect = node->IsRect();
    const Rect r = isRect ? Rect{-static_cast<RectTransform*>(node)->pivot().x * size.x,
                                 -static_cast<RectTransform*>(node)->pivot().y * size.y, size.x, size.y}
                          : Rect{};
    if (graphicCount) {
        Batch& b = batches[static_cast<size_t>(bi)];
        Affine2 inv;
        bool haveInv = false;
        for (int i = 0; i < graphicCount; ++i) {
            const int index = b.graphics++;
            Graphic* g = graphics[i];
            if (!g->raycastTarget || !st->blocks || !isRect) continue;
            if (st->clipped && !st->clip.Contains(screen)) continue;
            if (!haveInv) {
                // Scaled to nothing (a popup about to grow in): covers no point at all.
                if (m.a * m.d - m.b * m.c == 0) continue;
                // Unrotated rects are turned away in screen space, without the inverse's division;
                // the margin leaves the exact edge to the local test below.
                if (m.b == 0 && m.c == 0) {
                    const float x0 = m.a * r.x + m.tx, x1 = m.a * (r.x + r.width) + m.tx;
                    const float y0 = m.d * r.y + m.ty, y1 = m.d * (r.y + r.height) + m.ty;
                    const float e = 1e-3f * (1 + std::fabs(x0) + std::fabs(x1) + std::fabs(y0) + std::fabs(y1));
                    if (screen.x < std::min(x0, x1) - e || screen.x > std::max(x0, x1) + e ||
                        screen.y < std::min(y0, y1) - e || screen.y > std::max(y0, y1) + e)
                        continue;
                }
                inv = m.Inverse();
                haveInv = true;
            }
            const Vec2 local = inv.Apply(screen);
            // The rect first: it turns away nearly every graphic without a virtual call.
            if (!r.Contains(local) || !g->IsRaycastLocationValid(local)) continue;
            hits.push_back({g, bi, index, local});
        }
    }

    const auto& children = node->children();
    if (children.empty()) return;
    if (clips && isRect) {
        const Rect bounds = ScreenBounds(m, r);
        GroupState& e = edit();
        e.clip = e.clipped ? Intersect(e.clip, bounds) : bounds;
        e.clipped = true;
    }
    for (Transform* child : children) {
        Vec2 childSize, pos;
        if (child->IsRect()) {
            Layout(static_cast<RectTransform*>(child), size, isRect, childSize, pos);
        } else {
            const Vec3 p = child->localPosition();
            pos = {p.x, p.y};
        }
        Run(child, m * LocalAffine(child, pos), st, childSize, false, bi);
    }
}

std::vector<Batch>& BatchScratch() {
    static std::vector<Batch> b;
    return b;
}
std::vector<Hit>& HitScratch() {
    static std::vector<Hit> h;
    return h;
}
}  // namespace

void Raycaster::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    for (Canvas* c : Canvas::All())
        if (c->isRootCanvas()) {
            CanvasScaler* scaler = c->GetComponent<CanvasScaler>();
            if (scaler && scaler->enabled()) scaler->Apply();
            else c->FitToScreen();
        }

    Walker w;
    w.screen = screen;
    // Scratch storage is taken while in use, so a raycast from inside a raycast is safe.
    w.batches.swap(BatchScratch());
    w.hits.swap(HitScratch());
    w.batches.clear();
    w.hits.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        Camera* cam = c->eventCamera();
        Transform* t = c->transform();
        w.batches.push_back({c, t, ScreenAffine(c, t), GroupState{}, Vec2{}, false, cam ? 0 : 1, c->sortingOrder,
                             static_cast<int>(w.batches.size()), cam});
    }
    // Nested canvases that sort on their own join the list as they are met.
    for (size_t i = 0; i < w.batches.size(); ++i) {
        const Batch b = w.batches[i];
        Vec2 size;
        if (RectTransform* rt = b.node->AsRect()) size = rt->size();
        w.Run(b.node, b.toScreen, &b.state, size, true, static_cast<int>(i));
    }

    std::vector<int> sorted(w.batches.size());
    for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<int>(i);
    std::sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        const Batch& x = w.batches[static_cast<size_t>(a)];
        const Batch& y = w.batches[static_cast<size_t>(b)];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        return x.seq < y.seq;
    });
    // Drawing order: the graphics of the batches before, then the place within the batch.
    std::vector<int> start(w.batches.size());
    int total = 0;
    for (int bi : sorted) {
        start[static_cast<size_t>(bi)] = total;
        total += w.batches[static_cast<size_t>(bi)].graphics;
    }
    std::stable_sort(w.hits.begin(), w.hits.end(), [&](const Hit& a, const Hit& b) {
        return start[static_cast<size_t>(a.batch)] + a.index > start[static_cast<size_t>(b.batch)] + b.index;
    });

    out.reserve(w.hits.size());
    for (const Hit& h : w.hits) {
        Batch& b = w.batches[static_cast<size_t>(h.batch)];
        if (!b.haveWorld) {
            b.world = b.canvas->ScreenToWorld(screen);
            b.haveWorld = true;
        }
        RaycastResult r;
        r.gameObject = Ref<GameObject>(h.graphic->gameObject());
        r.graphic = Ref<Graphic>(h.graphic);
        r.screenPosition = screen;
        r.worldPosition = b.world;
        r.sortingOrder = b.order;
        r.depth = start[static_cast<size_t>(h.batch)] + h.index;
        r.index = static_cast<int>(out.size());
        out.push_back(r);
    }
    w.batches.swap(BatchScratch());
    w.hits.swap(HitScratch());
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
