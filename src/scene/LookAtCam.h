#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kindwater {

// A billboard: faces the nearest point of the line through the main camera along its right
// axis, so it keeps facing the camera's plane while the camera pans.
class LookAtCam : public kw::Component {
public:
    kw::Ref<kw::GameObject> target;
    kw::Vec3 rela;

    void Awake() override;
    void Update() override;
};

}  // namespace kindwater
