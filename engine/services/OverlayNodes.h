#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace kw {

// The stand-ins draw their own overlays (an advert, the anti-addiction kit's windows) in code,
// as the real SDKs do; these place the pieces.
inline RectTransform* OverlayRect(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

// A child laid out by anchors: stretched between anchor corners, or of a size at a point.
inline GameObject* OverlayNode(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent, TransformKind::Rect);
    RectTransform* r = OverlayRect(go);
    r->SetAnchorMin(anchorMin);
    r->SetAnchorMax(anchorMax);
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    return go;
}

}  // namespace kw
