/*
 * Combines the enabled groups on an object and its ancestors: alphas multiply, while interactable
 * and blocksRaycasts hold only if every visited group allows them. Nothing is cached, so a changed
 * group counts from the next query on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace kw {
namespace {
// Visits the enabled groups from go upwards, stopping after one that ignores its parents.
template <class F>
void ForGroups(const GameObject* go, F&& visit) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            UIBehaviour* ui = AsUi(c.get());
            if (!ui || ui->uiKind() != UiKind::CanvasGroup || !ui->enabled()) continue;
            auto* g = static_cast<CanvasGroup*>(ui);
            visit(*g);
            // Only noted here, so other groups on the same object are still visited.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    // Alpha 0.5 inside 0.5 gives 0.25; a null object or no groups gives 1.
    float a = 1.f;
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace kw
