#pragma once
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/AssetRef.h"

namespace kw {

// A sound emitter: its own clip (Play, Pause, UnPause, Stop) and any number of overlapping
// one-shots. Volume and mute apply at once to everything it is sounding; disabling or
// destroying the source silences it.
class AudioSource : public Component {
public:
    // The clip by asset path, as templates name it; SetClip overrides it.
    AssetRef<AudioClip> clipPath;
    bool loop = false;
    bool playOnAwake = true;

    AudioClip* clip() const;
    // Stops what the clip was playing; nullptr removes the clip.
    void SetClip(AudioClip* clip);

    float volume() const { return m_volume; }
    void SetVolume(float volume);
    bool mute() const { return m_mute; }
    void SetMute(bool mute);

    // The clip is sounding (a paused clip is not).
    bool isPlaying() const;
    bool isPaused() const;
    // From the start, or, when paused, on from where it stopped.
    void Play();
    void Pause();
    void UnPause();
    // Silences the clip and every one-shot.
    void Stop();
    // Overlaps whatever the source already plays; volumeScale multiplies the source volume.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);
    // One-shots still sounding.
    int oneShotCount() const;

    // Seconds into the clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Shot {
        AudioMixer::VoiceId voice = 0;
        float scale = 1;
    };
    float Effective(float scale) const { return m_mute ? 0.f : m_volume * scale; }
    void ApplyVolume();
    void DropFinishedShots() const;
    void StopAll();

    Ref<AudioClip> m_clip;
    bool m_clipSet = false;
    float m_volume = 1.f;
    bool m_mute = false;
    AudioMixer::VoiceId m_voice = 0;
    mutable std::vector<Shot> m_shots;
};

}  // namespace kw
