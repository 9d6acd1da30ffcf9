#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace kw {

class Graphic;

// The base of the controls: interactable or not (its own flag and the canvas groups above
// it), and a colour tint of its target graphic for the normal, highlighted, pressed and
// disabled states.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition : uint8_t { None, ColorTint };
    enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.f;
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic on the same object when unset

    // Own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    bool IsPressed() const { return m_pointerDown && m_pointerInside && IsInteractable(); }
    SelectionState currentSelectionState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows changes of interactable made by code or by the canvas groups.
    void LateUpdate() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void ApplyState(bool force = false);

private:
    bool m_pointerDown = false;
    bool m_pointerInside = false;
    bool m_stateApplied = false;
    SelectionState m_appliedState = SelectionState::Normal;
    // The graphic's colour before our tint; taken again whenever someone else changes it.
    Color m_baseColor;
    Color m_tinted;
};

}  // namespace kw
