/*
 * Counts destroyLife itself down each frame, so the field holds the time left.
 */
#include "src/scene/SelfDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kindwater {

void SelfDestroy::Update() {
    destroyLife -= kw::Time::deltaTime();
    if (destroyLife <= 0) kw::GameObject::Destroy(gameObject());
}

}  // namespace kindwater
