#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kindwater {

// The scene's planar-shadow settings, written to the global shader properties before its
// first frame and every frame after.
class FakeLight : public kw::Component {
public:
    float shadowHight = 0;
    kw::Color shadowColor{0, 0, 0, 0.5f};
    kw::Vec4 shadowDir{0.5f, -1, -0.5f, 0};

    void Start() override { Apply(); }
    void Update() override { Apply(); }
    void Apply() const;
};

}  // namespace kindwater
