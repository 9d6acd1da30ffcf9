#pragma once
#include "engine/ui/UIBehaviour.h"

namespace kw {

class GameObject;

// Fades and gates a whole subtree.
class CanvasGroup final : public UIBehaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    UiKind uiKind() const override { return UiKind::CanvasGroup; }

    // What the groups on an object and its ancestors say about it (up to and including a
    // group that ignores its parents).
    static float EffectiveAlpha(const GameObject* go);
    static bool IsInteractable(const GameObject* go);
    static bool BlocksRaycasts(const GameObject* go);
};

}  // namespace kw
