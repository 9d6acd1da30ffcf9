#pragma once
#include <functional>

#include "src/core/Manager.h"

namespace kindwater {

// Slow motion for a while of game time, then back to normal speed.
class BulletTimeManager : public Manager<BulletTimeManager> {
public:
    float delayTime = 0;
    std::function<void()> OnBulletEnd;

    void SetBulletTime(float length, float rate);
    void OnUpdate(float deltaTime);
};

}  // namespace kindwater
