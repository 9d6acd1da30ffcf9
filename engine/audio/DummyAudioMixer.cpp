#include "engine/audio/DummyAudioMixer.h"

#include "engine/assets/AudioClip.h"

namespace kw {

bool DummyAudioMixer::BackendStart(VoiceId, Voice& voice, const AudioClip& clip) {
    // What SDL could not decode stays silent here too, so both mixers agree on state.
    return clip.format() != AudioClip::Format::Unknown && voice.length > 0;
}

}  // namespace kw
