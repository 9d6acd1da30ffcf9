/*
 * Multiplies the drag's turn in front of the model's local rotation, so it stays about the
 * parent's y axis even for a tilted model.
 */
#include "src/ui/widgets/ModelRotationView.h"

#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"

namespace kindwater {

void ModelRotationView::OnDrag(kw::PointerEventData& eventData) {
    kw::GameObject* model = m_model.Get();
    if (!model) return;
    kw::Transform* t = model->transform();
    t->SetLocalRotation(kw::Quat::AngleAxis(-eventData.delta.x, {0, 1, 0}) * t->localRotation());
}

}  // namespace kindwater
