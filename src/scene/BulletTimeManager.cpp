/*
 * Sets the time scale and counts delayTime down to restore it.
 */
#include "src/scene/BulletTimeManager.h"

#include "engine/core/Time.h"

namespace kindwater {

void BulletTimeManager::SetBulletTime(float length, float rate) {
    delayTime = length;
    kw::Time::SetTimeScale(rate);
}

void BulletTimeManager::OnUpdate(float deltaTime) {
    if (delayTime <= 0) return;
    delayTime -= deltaTime;
    if (delayTime > 0) return;
    kw::Time::SetTimeScale(1);
    // Cleared before the call, so the callback can set a new OnBulletEnd that survives.
    auto end = std::move(OnBulletEnd);
    OnBulletEnd = nullptr;
    if (end) end();
}

}  // namespace kindwater
