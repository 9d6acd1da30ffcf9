/*
 * Binds the names that templates and scenes use for AudioSource, Animator and Renderer fields to
 * the C++ members behind them.
 */
#include "engine/anim/AudioAnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Renderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Registry.h"

namespace kw {

void RegisterAudioAnimTypes(Registry& registry) {
    // Volume and mute are registered with SetVolume and SetMute, so a value read from data takes
    // the same path as one set by code.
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
}

}  // namespace kw
