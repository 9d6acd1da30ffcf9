#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"

namespace kindwater {

// References a scene keeps for its own setup; no code reads them.
class SceneHelper : public kw::Component {
public:
    std::vector<kw::Ref<kw::GameObject>> FakeLights;
    kw::Ref<kw::Camera> Camera;
    std::vector<kw::Ref<kw::Transform>> Nodes;
};

}  // namespace kindwater
