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

Controllers Find(const GameObject* go) {
    Controllers c;
    const auto& comps = go->components();
    for (size_t i = 1; i < comps.size(); ++i) {
        auto* ui = dynamic_cast<UIBehaviour*>(comps[i].get());
        if (!ui || !ui->enabled()) continue;
        if (ui->uiKind() == UiKind::Layout && !c.group) c.group = static_cast<LayoutGroup*>(ui);
        else if (ui->uiKind() == UiKind::SizeFitter && !c.fitter) c.fitter = static_cast<ContentSizeFitter*>(ui);
    }
    return c;
}

enum class Which { Min, Preferred, Flexible };

float SizeOf(RectTransform* rect, int axis, Which which) {
    if (!rect) return 0;
    float min = 0, pref = 0, flex = 0;
    const LayoutElement* element = nullptr;
    const auto& comps = rect->gameObject()->components();
    for (size_t i = 1; i < comps.size(); ++i) {
        auto* ui = dynamic_cast<UIBehaviour*>(comps[i].get());
        if (!ui || !ui->enabled()) continue;
        if (ui->uiKind() == UiKind::Layout) {
            auto* g = static_cast<LayoutGroup*>(ui);
            min = std::max(min, g->minSize(axis));
            pref = std::max(pref, g->preferredSize(axis));
            flex = std::max(flex, g->flexibleSize(axis));
        } else if (ui->uiKind() == UiKind::Graphic) {
            auto* g = static_cast<Graphic*>(ui);
            pref = std::max(pref, axis == 0 ? g->preferredWidth() : g->preferredHeight());
        } else if (auto* e = dynamic_cast<LayoutElement*>(ui)) {
            element = e;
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
        if (record) Visited().push_back(c.fitter);
    }
    if (c.group) {
        c.group->SetLayout(axis);
        if (record) Visited().push_back(c.group);
    }
    for (Transform* child : node->children()) SetLayouts(child, axis, record);
}

void Rebuild(Transform* root, bool record) {
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        SetLayouts(root, axis, record);
    }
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

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    Rebuild(rect, false);
}

void LayoutRebuilder::RebuildAll() {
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
    for (const auto& [depth, c] : roots)
        if (std::find(visited.begin(), visited.end(), c) == visited.end()) Rebuild(c->transform(), true);
    visited.clear();
}

}  // namespace kw
