#pragma once
#include <memory>

#include "src/core/Manager.h"
#include "src/res/SceneObjectPool.h"

namespace kindwater {

// The game's four scene-object pools, made under the root one frame after Init starts so that
// idle objects survive scene loads.
class PoolManager : public Manager<PoolManager> {
public:
    static constexpr int32_t MessageTipLimit = 10;
    static constexpr int32_t FlyItemLimit = 80;
    static constexpr int32_t MeritTipLimit = 80;
    static constexpr int32_t EffectLimit = 50;

    kw::Routine Init(kw::Component* host) override;
    // Nothing to clear: the pools live for the whole game.
    void Clear() {}

    std::unique_ptr<SceneObjectPool> MessageTip;  // "System/Slot/MessageDefault"
    std::unique_ptr<SceneObjectPool> FlyItem;     // "System/Slot/FlyItem"
    std::unique_ptr<SceneObjectPool> MeritTip;    // "System/Slot/MeritTip"
    std::unique_ptr<SceneObjectPool> Effect;      // "Effects/" + effect name
};

}  // namespace kindwater
