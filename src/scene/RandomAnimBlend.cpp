/*
 * Draws the blend value once, at Start; without an animator nothing happens.
 */
#include "src/scene/RandomAnimBlend.h"

#include "engine/core/Random.h"

namespace kindwater {

void RandomAnimBlend::Start() {
    if (anim) anim->SetFloat("Blend", static_cast<float>(kw::Random::Range(0, blendCount)));
}

}  // namespace kindwater
