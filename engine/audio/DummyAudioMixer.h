#pragma once
#include "engine/audio/AudioMixer.h"

namespace kw {

// Silent: voices live as long as their clip would sound, by the engine's unscaled clock.
class DummyAudioMixer final : public AudioMixer {
public:
    Kind kind() const override { return Kind::Dummy; }

protected:
    bool BackendStart(VoiceId id, Voice& voice, const AudioClip& clip) override;
};

}  // namespace kw
