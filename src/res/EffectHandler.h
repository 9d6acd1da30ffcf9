#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/res/IPoolable.h"

namespace kindwater {

// On every effect template: ends the effect after its life or when the target it follows
// goes, keeps it 1 s more for its particles to finish, then gives it back to the Effect pool.
class EffectHandler : public kw::Component, public IPoolable {
public:
    static constexpr float ClearTime = 1.f;

    std::string path;
    bool isFollow = false;
    kw::Ref<kw::Transform> Target;
    float FollowDelay = 0;
    float Life = 0;
    float ClearDelay = 0;
    bool CacheIsFollow = false;
    float CacheLife = 0;
    float CacheFollowDelay = 0;
    // Set when the manager counted this effect against a cap: the count is lowered once, when
    // the effect goes back to the pool or is destroyed, so a cap never stays used up.
    bool Counted = false;

    void OnSpawn() override;
    void OnRecycle() override;
    // Stops the particles and starts the clear delay.
    virtual void Clear();
    void Update() override;
    void OnDestroy() override;

private:
    void Uncount();
};

}  // namespace kindwater
