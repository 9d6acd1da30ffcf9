#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"

struct Mix_Chunk;

namespace kw {

// SDL_mixer: every voice is a channel playing a chunk decoded once per clip. Music is no
// special stream: looping channels with their own volume, so two tracks can overlap.
class SdlAudioMixer final : public AudioMixer {
public:
    // Opens the default device; nothing (and the reason) when there is none.
    static std::unique_ptr<SdlAudioMixer> Open(std::string& error);
    ~SdlAudioMixer() override;

    Kind kind() const override { return Kind::Sdl; }

protected:
    bool BackendStart(VoiceId id, Voice& voice, const AudioClip& clip) override;
    void BackendVolume(Voice& voice) override;
    void BackendPause(Voice& voice) override;
    void BackendResume(Voice& voice) override;
    void BackendStop(VoiceId id, Voice& voice) override;
    bool BackendAlive(VoiceId id, const Voice& voice) const override;

private:
    SdlAudioMixer() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // The clip converted by WavResampler for the device; nothing when it is not 16-bit PCM.
    Mix_Chunk* ResampledChunk(const AudioClip& clip);
    // Frees a long clip's chunk once no channel plays it; effects' chunks stay for reuse.
    void ReleaseIfUnused(Mix_Chunk* chunk);
    int FreeChannel();

    struct CachedChunk {
        uint32_t generation = 0;
        Mix_Chunk* chunk = nullptr;
        bool isLong = false;
    };
    // By the clip's object slot; a reused slot with a new generation is another clip.
    std::unordered_map<uint32_t, CachedChunk> m_chunks;
    // The voice that owns each channel, so a recycled channel never answers for an old voice.
    std::vector<VoiceId> m_owners;
};

}  // namespace kw
