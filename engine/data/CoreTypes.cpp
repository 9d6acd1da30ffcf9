/*
 * Ties the property names of the two transform types to their getters and setters, so that
 * documents can fill them by name. Values go in through the setters, which keeps the change
 * tracking in Transform working for loaded data too.
 */
#include "engine/data/CoreTypes.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"

namespace kw {

void RegisterCoreTypes(Registry& registry) {
    // No factory: an object is created with its transform, and the document reader fills that one
    // instead of adding another.
    registry.Component<Transform>("Transform")
        .NoFactory()
        .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
    // The rect's own values come after localPosition, so anchoredPosition is what places it.
    registry.Component<RectTransform>("RectTransform", Base<Transform>{})
        .NoFactory()
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}

}  // namespace kw
