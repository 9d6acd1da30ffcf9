/*
 * Measures and places UI trees, either the ones marked as changed or all that hold a group or
 * fitter. Both passes collect starting points with their depth, sort them top-most first and hand
 * them to Rebuild, which for each axis gathers inputs from the leaves up and then sets sizes from
 * the root down. Sizes asked for come from SizeOf, which reads the totals that groups stored
 * during the input step, so that step has to run first. The list of starting points is static and
 * shared, so a pass must not start inside another.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace kw {
namespace {

struct Controllers {
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
};

// The first enabled group and the first enabled fitter win; a further one of the same kind is
// passed over.
Controllers Find(const GameObject* go) {
    Controllers c;
    const auto& comps = go->components();
    for (size_t i = 1; i < comps.size(); ++i) {
        UIBehaviour* ui = AsUi(comps[i].get());
        if (!ui || !ui->enabled()) continue;
        if (ui->uiKind() == UiKind::Layout && !c.group) c.group = static_cast<LayoutGroup*>(ui);
        else if (ui->uiKind() == UiKind::SizeFitter && !c.fitter) c.fitter = static_cast<ContentSizeFitter*>(ui);
    }
    return c;
}

enum class Which { Min, Preferred, Flexible };

// Groups and graphics combine by the largest value, and a graphic adds only to the preferred size.
// The layout element is applied after the loop, so its place among the components does not matter;
// 0 counts as an override, a negative value does not.
float SizeOf(RectTransform* rect, int axis, Which which) {
    if (!rect) return 0;
    float min = 0, pref = 0, flex = 0;
    const LayoutElement* element = nullptr;
    const auto& comps = rect->gameObject()->components();
    for (size_t i = 1; i < comps.size(); ++i) {
        UIBehaviour* ui = AsUi(comps[i].get());
        if (!ui || !ui->enabled()) continue;
        const UiKind kind = ui->uiKind();
        if (kind == UiKind::Layout) {
            auto* g = static_cast<LayoutGroup*>(ui);
            min = std::max(min, g->minSize(axis));
            pref = std::max(pref, g->preferredSize(axis));
            flex = std::max(flex, g->flexibleSize(axis));
        } else if (kind == UiKind::Graphic) {
            auto* g = static_cast<Graphic*>(ui);
            pref = std::max(pref, axis == 0 ? g->preferredWidth() : g->preferredHeight());
        } else if (kind == UiKind::LayoutElement) {
            element = static_cast<LayoutElement*>(ui);
        }
    }
    if (element) {
        const float m = axis == 0 ? element->minWidth : element->minHeight;
        const float p = axis == 0 ? element->preferredWidth : element->preferredHeight;
        const float f = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        if (m >= 0) min = m;
        if (p >= 0) pref = p;
        if (f >= 0) flex = f;
    }
    switch (which) {
        case Which::Min: return min;
        // A preferred size never drops below the minimum: min 20 with an element's preferredWidth
        // of 10 yields 20.
        case Which::Preferred: return std::max(min, pref);
        case Which::Flexible: return flex;
    }
    return 0;
}

// Groups measure children first, so inputs go bottom-up.
void CalculateInputs(Transform* node, int axis) {
    if (!node->gameObject()->activeSelf()) return;
    for (Transform* child : node->children()) CalculateInputs(child, axis);
    if (LayoutGroup* g = Find(node->gameObject()).group) g->CalculateLayoutInput(axis);
}

std::vector<std::pair<int, Component*>>& Roots() {
    static std::vector<std::pair<int, Component*>> roots;
    return roots;
}

// Controllers already laid out by RebuildAll's current pass (none outside it).
std::vector<Component*>& Visited() {
    static std::vector<Component*> v;
    return v;
}

// A parent fixes its own size before it places its children.
void SetLayouts(Transform* node, int axis, bool record) {
    if (!node->gameObject()->activeSelf()) return;
    const Controllers c = Find(node->gameObject());
    if (c.fitter) {
        const auto mode = axis == 0 ? c.fitter->horizontalFit : c.fitter->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
            RectTransform* rt = node->AsRect();
            if (rt)
                rt->SetSizeWithCurrentAnchors(axis, mode == ContentSizeFitter::FitMode::MinSize
                                                        ? LayoutRebuilder::GetMinSize(rt, axis)
                                                        : LayoutRebuilder::GetPreferredSize(rt, axis));
        }
        // Recorded even when this axis is unconstrained: the fitter has had its turn, and
        // RebuildAll need not start from it again.
        if (record) Visited().push_back(c.fitter);
    }
    if (c.group) {
        c.group->SetLayout(axis);
        if (record) Visited().push_back(c.group);
    }
    for (Transform* child : node->children()) SetLayouts(child, axis, record);
}

void Rebuild(Transform* root, bool record) {
    // The pass's own writes are its results, not new changes to lay out again.
    RectTransform::SetLayoutMarking(false);
    // Widths are set before any height is measured, so a height may depend on the width its object
    // was given.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        SetLayouts(root, axis, record);
    }
    RectTransform::SetLayoutMarking(true);
}

bool& EverythingDirty() {
    // Starts true, so the first RebuildDirty lays out everything.
    static bool all = true;
    return all;
}

// Where a change at t is laid out from: t itself, raised through every parent that holds a
// group or fitter, since each of them measures what lies below it.
Transform* LayoutRoot(RectTransform* t) {
    Transform* root = t;
    // The climb stops at the first parent without a controller, because SizeOf does not look at
    // the children of such a parent. For a text in a group in a fitter in a plain panel, the root
    // is the fitter's object.
    for (Transform* p = t->parent(); p && p->IsRect() && static_cast<RectTransform*>(p)->layoutControllers() > 0;
         p = p->parent())
        root = p;
    return root;
}

int DepthOf(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}

}  // namespace

float LayoutRebuilder::GetMinSize(RectTransform* rect, int axis) { return SizeOf(rect, axis, Which::Min); }
float LayoutRebuilder::GetPreferredSize(RectTransform* rect, int axis) { return SizeOf(rect, axis, Which::Preferred); }
float LayoutRebuilder::GetFlexibleSize(RectTransform* rect, int axis) { return SizeOf(rect, axis, Which::Flexible); }

// Marking is switched off inside Rebuild, so rect is marked only once that has returned.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    Rebuild(rect, false);
    // What holds rect may measure it: that is laid out with the next pass.
    rect->MarkLayoutDirty();
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect) rect->MarkLayoutDirty();
}

void LayoutRebuilder::MarkAllForRebuild() { EverythingDirty() = true; }

void LayoutRebuilder::RebuildDirty() {
    if (EverythingDirty()) {
        RebuildAll();
        return;
    }
    static std::vector<Ref<RectTransform>> marked;
    RectTransform::TakeLayoutDirty(marked);
    if (marked.empty()) return;
    auto& roots = Roots();
    roots.clear();
    for (const Ref<RectTransform>& r : marked) {
        RectTransform* rt = r.Get();
        if (!rt) continue;
        GameObject* go = rt->gameObject();
        // A hidden object takes no room: its parent's group is what changed.
        if (!go->activeSelf()) {
            // An active parent takes the hidden object's place; without one the mark is dropped.
            Transform* p = rt->parent();
            if (!p || !p->IsRect() || !p->gameObject()->activeInHierarchy()) continue;
            rt = static_cast<RectTransform*>(p);
        } else if (!go->activeInHierarchy()) {
            continue;
        }
        Transform* root = LayoutRoot(rt);
        roots.push_back({DepthOf(root), root});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Top-most first; a root inside one already laid out this pass was laid out with it.
    static std::vector<Transform*> done;
    done.clear();
    // Say a group at depth 2 and another at depth 4 below it are both roots: the first is rebuilt
    // with its whole subtree, and IsChildOf then drops the second.
    for (const auto& [depth, c] : roots) {
        auto* t = static_cast<Transform*>(c);
        bool inside = false;
        for (Transform* d : done) inside = inside || t->IsChildOf(d);
        if (inside) continue;
        done.push_back(t);
        Rebuild(t, false);
    }
    marked.clear();
}

void LayoutRebuilder::RebuildAll() {
    // Cleared before the work, so a MarkAllForRebuild during the pass still takes effect at the
    // next one.
    EverythingDirty() = false;
    static std::vector<Ref<RectTransform>> marked;
    // Pending marks are taken and thrown away, since this pass covers the groups and fitters
    // anyway; left in place, they would be laid out again by the next RebuildDirty.
    RectTransform::TakeLayoutDirty(marked);
    marked.clear();
    auto& roots = Roots();
    roots.clear();
    for (LayoutGroup* g : LayoutGroup::All())
        if (g->isActiveAndEnabled()) roots.push_back({DepthOf(g->transform()), g});
    for (ContentSizeFitter* f : ContentSizeFitter::All())
        if (f->isActiveAndEnabled()) roots.push_back({DepthOf(f->transform()), f});
    if (roots.empty()) return;
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Top-most first; a controller already laid out inside an earlier subtree is skipped.
    auto& visited = Visited();
    visited.clear();
    // SetLayouts adds to visited while this loop runs, so the search has to be repeated for each
    // root.
    for (const auto& [depth, c] : roots)
        if (std::find(visited.begin(), visited.end(), c) == visited.end()) Rebuild(c->transform(), true);
    visited.clear();
}

}  // namespace kw
