/*
 * Plays voices on SDL_mixer channels. BackendStart() gets a decoded chunk from the cache, claims a
 * channel and records the voice as its owner in m_owners; the other hooks act through that channel
 * number. Stopping a voice and asking whether it lives both check the owner first, because a
 * finished voice's channel may already serve another. The mixed output then passes through
 * LimitBus() on the audio thread, whose state is set up before the hook is installed.
 */
#include "engine/audio/SdlAudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/assets/AudioClip.h"
#include "engine/audio/WavResampler.h"
#include "engine/core/Log.h"

namespace kw {
namespace {
constexpr int kFirstChannels = 16;
// Clips this long (music) are converted by our own resampler and let go when nothing plays
// them: decoded for the device, a track of a minute and a half holds 17 MB.
constexpr float kLongClipSeconds = 5.f;
// The pool doubles from 16 through 32, 64 and 128 up to this size.
constexpr int kMaxChannels = 256;

// Voices enter the bus 6 dB down, so SDL_mixer's own clamp is only reached by a sum twice full
// scale; the post-mix limiter gives the 6 dB back and holds the result under its ceiling.
constexpr float kBusHeadroom = 0.5f;
constexpr float kCeiling = 0.89f;  // -1 dBFS
// Full volume becomes 64 of SDL_mixer's 128 steps, and 0.25 becomes 16.
int MixVolume(float v) { return static_cast<int>(std::lround(v * kBusHeadroom * MIX_MAX_VOLUME)); }

// Runs on the audio thread over the mixed 16-bit buffer: gain drops at once to what a loud
// frame needs and recovers over about 100 ms, the same on both channels so the image holds.
struct BusLimiter {
    // Carried from one buffer to the next, so a recovery can span several callbacks.
    float gain = 1;
    int channels = 2;
    // Gain regained per frame: at 1/4410 a climb from 0 to 1 takes 4410 frames, or 0.1 s at 44100
    // Hz.
    float release = 1.f / 4410;
};
BusLimiter g_limiter;

void LimitBus(void* udata, Uint8* stream, int len) {
    auto& lim = *static_cast<BusLimiter*>(udata);
    const int ch = std::max(1, lim.channels);
    const size_t samples = static_cast<size_t>(len) / sizeof(int16_t);
    for (size_t at = 0; at + static_cast<size_t>(ch) <= samples; at += static_cast<size_t>(ch)) {
        float frame[8] = {};
        float loudest = 0;
        for (int c = 0; c < ch && c < 8; ++c) {
            int16_t v;
            // The stream is a byte pointer, so samples are copied in and out rather than read
            // through a cast.
            std::memcpy(&v, stream + (at + static_cast<size_t>(c)) * 2, 2);
            frame[c] = v / (32768.f * kBusHeadroom);
            loudest = std::max(loudest, std::fabs(frame[c]));
        }
        // Two full-scale voices in step sum to about 2.0 here, so the gain needed is 0.445 and the
        // output lands on 0.89.
        const float needed = loudest > kCeiling ? kCeiling / loudest : 1.f;
        // A lower need applies at once, while a rise is held to one release step. As needed is at
        // most 1, the gain cannot climb past 1.
        lim.gain = std::min(needed, lim.gain + lim.release);
        for (int c = 0; c < ch && c < 8; ++c) {
            const auto v = static_cast<int16_t>(std::lround(std::clamp(frame[c] * lim.gain, -1.f, 1.f) * 32767.f));
            std::memcpy(stream + (at + static_cast<size_t>(c)) * 2, &v, 2);
        }
    }
}
}  // namespace

std::unique_ptr<SdlAudioMixer> SdlAudioMixer::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // The device may differ from what was asked for. The limiter reads native 16-bit samples and
    // has room for 8 channels per frame, so it is attached under just these conditions.
    if (format == AUDIO_S16SYS && channels >= 1 && channels <= 8 && freq > 0) {
        // Filled in before the hook is set, since the audio thread may call LimitBus() straight
        // away.
        g_limiter = BusLimiter{1.f, channels, 1.f / (0.1f * static_cast<float>(freq))};
        Mix_SetPostMix(LimitBus, &g_limiter);
    } else {
        Log::Warning("Audio: the device mixes in another format; playing without the bus limiter");
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlAudioMixer> mixer(new SdlAudioMixer());
    mixer->m_owners.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    Log::Info("Audio: SDL_mixer on ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return mixer;
}

// The hook and the channels stop before the chunks are freed, or the audio thread could read freed
// samples. The rest closes in the reverse order of Open().
SdlAudioMixer::~SdlAudioMixer() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [slot, cached] : m_chunks) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioMixer::ChunkFor(const AudioClip& clip) {
    auto it = m_chunks.find(clip.InstanceId());
    if (it != m_chunks.end()) {
        // An unchanged generation means the same clip, so its decoded chunk is reused.
        if (it->second.generation == clip.Generation()) return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);  // halts whatever still plays the old clip
        m_chunks.erase(it);
    }
    const std::string& bytes = clip.bytes();
    if (bytes.empty()) return nullptr;
    const bool isLong = clip.length() >= kLongClipSeconds;
    Mix_Chunk* chunk = isLong ? ResampledChunk(clip) : nullptr;
    // When the resampler declines a long clip, SDL_mixer decodes it instead. isLong stays set, so
    // that chunk is still let go after use.
    if (!chunk) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL_mixer close rw, whether or not decoding succeeds.
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    }
    if (!chunk) {
        Log::Warning("Audio: cannot decode ", clip.GetName(), ": ", Mix_GetError());
        return nullptr;
    }
    m_chunks[clip.InstanceId()] = {clip.Generation(), chunk, isLong};
    return chunk;
}

Mix_Chunk* SdlAudioMixer::ResampledChunk(const AudioClip& clip) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || format != AUDIO_S16SYS) return nullptr;
    std::vector<int16_t> pcm;
    if (!WavResampler::ToS16(clip.bytes(), freq, channels, pcm) || pcm.empty()) return nullptr;
    // The buffer must come from SDL's allocator because Mix_FreeChunk() releases it with
    // SDL_free().
    auto* buffer = static_cast<Uint8*>(SDL_malloc(pcm.size() * sizeof(int16_t)));
    if (!buffer) return nullptr;
    std::memcpy(buffer, pcm.data(), pcm.size() * sizeof(int16_t));
    // This call does not copy the samples, so the chunk depends on the buffer, and on failure the
    // buffer is still ours to free.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(pcm.size() * sizeof(int16_t)));
    if (!chunk) {
        SDL_free(buffer);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the buffer with the chunk
    return chunk;
}

int SdlAudioMixer::FreeChannel() {
    // A paused channel counts as playing for SDL_mixer, so it is not taken from its voice.
    for (size_t ch = 0; ch < m_owners.size(); ++ch)
        if (m_owners[ch] == 0 || !Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    if (m_owners.size() >= static_cast<size_t>(kMaxChannels)) return -1;
    const size_t first = m_owners.size();
    m_owners.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(first * 2))), 0);
    // The first new channel has the old size as its index: with 16 busy channels the pool grows to
    // 32 and 16 is returned.
    return m_owners.size() > first ? static_cast<int>(first) : -1;
}

bool SdlAudioMixer::BackendStart(VoiceId id, Voice& voice, const AudioClip& clip) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return false;
    if (voice.length <= 0) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        const int frameBytes = channels * (SDL_AUDIO_BITSIZE(format) / 8);
        // For 16-bit stereo a frame is 4 bytes, so 352800 bytes are 88200 frames, or 2 seconds at
        // 44100 Hz. AudioMixer::Play() stores the voice after this and so keeps the value.
        if (freq > 0 && frameBytes > 0) voice.length = static_cast<float>(chunk->alen / frameBytes) / freq;
    }
    const int ch = FreeChannel();
    if (ch < 0) {
        Log::Warning("Audio: every channel is busy; ", clip.GetName(), " is dropped");
        return false;
    }
    // Set before playback starts, or the first samples could sound at the level left by the
    // channel's previous voice.
    Mix_Volume(ch, MixVolume(voice.volume));
    if (Mix_PlayChannel(ch, chunk, voice.loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play ", clip.GetName(), ": ", Mix_GetError());
        return false;
    }
    voice.channel = ch;
    m_owners[static_cast<size_t>(ch)] = id;
    return true;
}

void SdlAudioMixer::BackendVolume(Voice& voice) {
    if (voice.channel >= 0) Mix_Volume(voice.channel, MixVolume(voice.volume));
}

void SdlAudioMixer::BackendPause(Voice& voice) {
    if (voice.channel >= 0) Mix_Pause(voice.channel);
}

void SdlAudioMixer::BackendResume(Voice& voice) {
    if (voice.channel >= 0) Mix_Resume(voice.channel);
}

void SdlAudioMixer::BackendStop(VoiceId id, Voice& voice) {
    if (voice.channel < 0) return;
    const auto ch = static_cast<size_t>(voice.channel);
    // If another voice has taken the channel, halting it would cut off the wrong sound.
    if (ch < m_owners.size() && m_owners[ch] == id) {
        Mix_Chunk* chunk = Mix_GetChunk(voice.channel);
        Mix_HaltChannel(voice.channel);
        // The channel must be halted and disowned before ReleaseIfUnused() runs, or it could count
        // as still playing the chunk.
        m_owners[ch] = 0;
        ReleaseIfUnused(chunk);
    }
    voice.channel = -1;
}

void SdlAudioMixer::ReleaseIfUnused(Mix_Chunk* chunk) {
    if (!chunk) return;
    auto it = std::find_if(m_chunks.begin(), m_chunks.end(), [chunk](const auto& e) { return e.second.chunk == chunk; });
    // A pointer that is no longer in the cache is ignored, as is a short clip's chunk.
    if (it == m_chunks.end() || !it->second.isLong) return;
    for (size_t ch = 0; ch < m_owners.size(); ++ch)
        if (m_owners[ch] != 0 && Mix_Playing(static_cast<int>(ch)) && Mix_GetChunk(static_cast<int>(ch)) == chunk) return;
    Mix_FreeChunk(chunk);
    m_chunks.erase(it);
}

bool SdlAudioMixer::BackendAlive(VoiceId id, const Voice& voice) const {
    if (voice.channel < 0) return false;
    const auto ch = static_cast<size_t>(voice.channel);
    // The channel's real state decides here instead of the clock. A paused channel still reports
    // as playing, so a paused voice stays alive.
    return ch < m_owners.size() && m_owners[ch] == id && Mix_Playing(voice.channel) != 0;
}

}  // namespace kw
