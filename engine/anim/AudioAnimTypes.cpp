#include "engine/anim/AudioAnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleGraphic.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/anim/Renderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace kw {

void RegisterAudioAnimTypes(Registry& registry) {
    registry.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clipPath)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
    registry.Component<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
    registry.Component<Renderer>("Renderer").Field("sortingOrder", &Renderer::sortingOrder);
    registry.Component<ParticleSystemRenderer>("ParticleSystemRenderer", Base<Renderer>{})
        .Field("sprite", &ParticleSystemRenderer::sprite);
    // The particle graphic's base comes with the UI types; registering them twice is harmless.
    RegisterUiTypes(registry);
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
