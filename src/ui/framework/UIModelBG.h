#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

namespace kindwater {

class UIBase;

// The dimmed background behind a modal window; it takes the clicks that miss the window.
class UIModelBG : public kw::Component, public kw::IPointerClickHandler {
public:
    kw::Ref<kw::Image> image;
    kw::Ref<UIBase> m_ui;
    bool m_clickClose = false;

    void Start() override;
    // Stretches the background over its parent.
    void InitBG(UIBase* ui, bool clickClose);
    void OnClick();
    void OnPointerClick(kw::PointerEventData& eventData) override;
};

}  // namespace kindwater
