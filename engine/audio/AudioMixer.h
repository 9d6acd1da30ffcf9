#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kw {

class AudioClip;

// Plays clips on voices: every sound an audio source makes (its clip, each one-shot) is one
// voice with its own volume, so two looping music voices can cross-fade. The bookkeeping
// (pause, time, end of a clip) lives here; a backend only makes the noise. One mixer serves
// the process: SDL_mixer when a device opens, else a silent dummy that keeps the same state.
class AudioMixer {
public:
    enum class Kind { Dummy, Sdl };
    using VoiceId = uint32_t;  // 0 is no voice

    virtual ~AudioMixer();

    // The mixer, chosen on first use: the dummy when forced, when SDL_AUDIODRIVER is "dummy",
    // or when no device opens; SDL_mixer otherwise.
    static AudioMixer& Instance();
    // True: drops the current mixer (silencing it) and installs a fresh dummy, as tests want.
    // False: the next Instance() chooses again.
    static void ForceDummy(bool force);
    // Closes the device; the next Instance() chooses again.
    static void Shutdown();

    virtual Kind kind() const = 0;
    bool isReal() const { return kind() == Kind::Sdl; }

    // One-shots of one clip are limited, so a burst of the same sound never stacks to clipping:
    // at most this many sound at once, and a copy asked for within the stack window of the
    // last one is dropped (started together they only add loudness). Loops are exempt.
    static constexpr int kVoicesPerClip = 4;
    static constexpr double kStackWindowSeconds = 0.015;

    // Starts a clip at volume (0..1); 0 when it cannot be played (no data, undecodable) or
    // when the one-shot limit above drops it.
    VoiceId Play(const AudioClip& clip, float volume, bool loop);
    void SetVolume(VoiceId voice, float volume);
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    void Stop(VoiceId voice);
    // Started and not yet finished or stopped; a paused voice still counts.
    bool IsAlive(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    // Seconds into the clip (wrapped for loops), 0 for a dead voice.
    float Time(VoiceId voice) const;
    float Volume(VoiceId voice) const;
    // Live voices, for tests and the debug overlay.
    size_t liveVoices() const;
    std::vector<VoiceId> liveVoiceIds() const;
    uint64_t startedVoices() const { return m_started; }

    // A clip's length in seconds; Ogg streams are measured from their last page.
    static float ClipLength(const AudioClip& clip);

protected:
    struct Voice {
        float length = 0;  // seconds; 0 when unknown
        bool loop = false;
        bool paused = false;
        bool stopped = false;
        float volume = 1;
        double startedAt = 0;  // unscaled engine time the clip would have started unpaused
        double pausedAt = 0;
        int channel = -1;  // backend handle
        uint64_t clip = 0;  // the clip's slot and generation, for the per-clip limit
    };

    virtual bool BackendStart(VoiceId id, Voice& voice, const AudioClip& clip) = 0;
    virtual void BackendVolume(Voice&) {}
    virtual void BackendPause(Voice&) {}
    virtual void BackendResume(Voice&) {}
    virtual void BackendStop(VoiceId, Voice&) {}
    // Whether the backend still sounds the voice; the dummy answers from the clock.
    virtual bool BackendAlive(VoiceId id, const Voice& voice) const;

    double Elapsed(const Voice& voice) const;

private:
    const Voice* Find(VoiceId id) const;
    Voice* Find(VoiceId id);
    void Purge();
    // Whether the one-shot limit lets another voice of this clip start now.
    bool RoomFor(uint64_t clip) const;

    std::unordered_map<VoiceId, Voice> m_voices;
    uint64_t m_started = 0;
};

}  // namespace kw
