#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/res/IPoolable.h"

namespace kindwater {

class MsgData;

// A pooled floating tip that follows a scene object across the UI, a little off to one side.
class SlotTip : public kw::Component, public IPoolable {
public:
    static constexpr float LifeTime = 1.5f;
    static constexpr float Scatter = 35.f;

    kw::Ref<kw::Transform> Target;
    kw::Vec3 Position;
    kw::Vec2 FixPos;
    kw::Ref<kw::Text> Text;
    kw::Ref<kw::RectTransform> parent;
    kw::Ref<kw::Image> Img;
    float Life = LifeTime;
    kw::Ref<kw::Transform> ScaleNode;

    void SetUp(kw::RectTransform* parentRect, kw::Transform* target, int64_t value);
    void Update() override;
    void OnSpawn() override;
    void OnRecycle() override;
    void CamPerc(MsgData& data);
};

}  // namespace kindwater
