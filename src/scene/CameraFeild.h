#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kindwater {

// The settings of a camera area, as the scene sets them; no code reads them.
class CameraFeild : public kw::Component {
public:
    int32_t ClampLength = 0;
    std::vector<kw::Ref<kw::Transform>> Nodes;
    kw::Vec3 PosFix;
    bool CanMove = false;
    float MoveLerp = 0, MoveSpeed = 0;
    bool CanChangeView = false;
    float WheelSpeed = 0;
    kw::Vec2 ViewDistance;
    float ViewSize = 0;
    bool HoriRotate = false;
    kw::Vec2 DegreeXFeild;
    float RotaLerpSpeed = 0;
};

}  // namespace kindwater
