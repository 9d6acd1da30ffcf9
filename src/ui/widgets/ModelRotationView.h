#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace kindwater {

// Turns the bound model about its vertical axis while the player drags across the view: one
// degree per pixel, to the left for a drag to the right.
class ModelRotationView : public kw::Component, public kw::IDragHandler {
public:
    kw::Ref<kw::GameObject> m_model;

    void BindModel(kw::GameObject* model) { m_model = kw::Ref<kw::GameObject>(model); }
    void OnDrag(kw::PointerEventData& eventData) override;
};

}  // namespace kindwater
