#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "src/core/SingleMono.h"

namespace kindwater {

// A camera rig that eases toward its target after each frame's updates, and keeps easing
// toward the last place it was heading when the target goes.
class CamController : public SingleMono<CamController> {
public:
    kw::Ref<kw::Camera> Cam;
    float CamLerp = 5;
    kw::Ref<kw::Transform> Target;
    kw::Vec3 PosDev;
    kw::Vec3 TargetPos;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace kindwater
