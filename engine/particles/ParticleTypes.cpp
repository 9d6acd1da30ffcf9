/*
 * Registers the particle components under the names and field keys that documents use. Base types
 * go in first because a component's base is looked up at the moment the component is registered.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/anim/AudioAnimTypes.h"
#include "engine/anim/Renderer.h"
#include "engine/data/Registry.h"
#include "engine/particles/ParticleGraphic.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace kw {

void RegisterParticleTypes(Registry& registry) {
    // The bases (Renderer, Graphic) come with those types; registering them twice is harmless.
    RegisterAudioAnimTypes(registry);
    RegisterUiTypes(registry);
    // The strings are part of the document format: ReadFields fails on a key that is neither a
    // field nor reserved, so renaming one breaks documents that use it.
    registry.Component<ParticleSystemRenderer>("ParticleSystemRenderer", Base<Renderer>{})
        .Field("sprite", &ParticleSystemRenderer::sprite);
    // Adds no fields of its own; those registered for Graphic still apply through the base.
    registry.Component<ParticleGraphic>("ParticleGraphic", Base<Graphic>{});
    registry.Component<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("spreadAngle", &ParticleSystem::spreadAngle);
}

}  // namespace kw
