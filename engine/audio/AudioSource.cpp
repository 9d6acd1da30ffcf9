/*
 * Turns calls on a component into mixer voices, holding nothing but their ids: m_voice for the
 * source's own clip and one Shot per one-shot. A volume or mute change is pushed again to all of
 * them, each with its own scale. One-shots that have ended are pruned when the list is next used
 * for a volume change, a pause or resume, a count or a new shot, so no per-frame update is needed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace kw {

// The separate flag lets SetClip(nullptr) mean no clip instead of falling back to clipPath.
AudioClip* AudioSource::clip() const { return m_clipSet ? m_clip.Get() : clipPath.Get(); }

void AudioSource::SetClip(AudioClip* newClip) {
    if (m_voice) {
        AudioMixer::Instance().Stop(m_voice);
        m_voice = 0;
    }
    m_clip = Ref<AudioClip>(newClip);
    m_clipSet = true;
}

void AudioSource::SetVolume(float v) {
    m_volume = std::clamp(v, 0.f, 1.f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    auto& mixer = AudioMixer::Instance();
    if (m_voice) mixer.SetVolume(m_voice, Effective(1.f));
    DropFinishedShots();
    // With volume 0.5 and scale 0.8 the shot plays at 0.4. Muting sends 0 but leaves the voice
    // running, so unmuting picks it up further on.
    for (const Shot& s : m_shots) mixer.SetVolume(s.voice, Effective(s.scale));
}

bool AudioSource::isPlaying() const {
    auto& mixer = AudioMixer::Instance();
    return m_voice && mixer.IsAlive(m_voice) && !mixer.IsPaused(m_voice);
}

bool AudioSource::isPaused() const { return m_voice && AudioMixer::Instance().IsPaused(m_voice); }

void AudioSource::Play() {
    auto& mixer = AudioMixer::Instance();
    if (m_voice && mixer.IsPaused(m_voice)) {
        // This also resumes paused one-shots.
        UnPause();
        return;
    }
    // Stopping the old voice first keeps it from counting against the clip's one-shot limit when
    // it restarts.
    if (m_voice) mixer.Stop(m_voice);
    m_voice = 0;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on ", gameObject() ? gameObject()->name() : std::string("?"),
                     ": cannot play while disabled or inactive; activate it first");
        return;
    }
    // The loop flag is read here, so changing it later does not affect a voice already playing. A
    // refused start leaves m_voice at 0.
    if (AudioClip* c = clip()) m_voice = mixer.Play(*c, Effective(1.f), loop);
}

void AudioSource::Pause() {
    auto& mixer = AudioMixer::Instance();
    if (m_voice) mixer.Pause(m_voice);
    DropFinishedShots();
    for (const Shot& s : m_shots) mixer.Pause(s.voice);
}

void AudioSource::UnPause() {
    auto& mixer = AudioMixer::Instance();
    if (m_voice) mixer.Resume(m_voice);
    DropFinishedShots();
    for (const Shot& s : m_shots) mixer.Resume(s.voice);
}

void AudioSource::Stop() { StopAll(); }

void AudioSource::StopAll() {
    // Returning early keeps a source that holds no voices from creating a mixer, and opening a
    // device, merely by being disabled or destroyed.
    if (!m_voice && m_shots.empty()) return;
    auto& mixer = AudioMixer::Instance();
    if (m_voice) mixer.Stop(m_voice);
    m_voice = 0;
    for (const Shot& s : m_shots) mixer.Stop(s.voice);
    m_shots.clear();
}

void AudioSource::PlayOneShot(AudioClip* shot, float volumeScale) {
    if (!shot) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on ", gameObject() ? gameObject()->name() : std::string("?"),
                     ": cannot play a one-shot while disabled or inactive");
        return;
    }
    // There is no upper bound here because the mixer clamps the final product to 1.
    const float scale = std::max(0.f, volumeScale);
    DropFinishedShots();
    if (auto voice = AudioMixer::Instance().Play(*shot, Effective(scale), false)) m_shots.push_back({voice, scale});
}

int AudioSource::oneShotCount() const {
    DropFinishedShots();
    return static_cast<int>(m_shots.size());
}

float AudioSource::time() const { return m_voice ? AudioMixer::Instance().Time(m_voice) : 0.f; }

void AudioSource::DropFinishedShots() const {
    auto& mixer = AudioMixer::Instance();
    std::erase_if(m_shots, [&](const Shot& s) { return !mixer.IsAlive(s.voice); });
}

void AudioSource::OnEnable() {
    // OnDisable() has dropped the voice, so re-enabling starts the clip from the beginning.
    if (playOnAwake && clip()) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroy() { StopAll(); }

}  // namespace kw
