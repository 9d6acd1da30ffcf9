/*
 * Each enable refills cache from main; Update drains it by frame time and deactivates the object
 * at zero or below.
 */
#include "src/audio/DelayMute.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kindwater {

void DelayMute::OnEnable() { cache = main; }

void DelayMute::Update() {
    cache -= kw::Time::deltaTime();
    if (cache <= 0) {
        gameObject()->SetActive(false);
        cache = main;
    }
}

}  // namespace kindwater
