#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "src/core/Manager.h"

namespace kw {
class Tween;
}

namespace kindwater {

// Music and sound effects; the root drives it every frame. One source plays the effects; two
// music sources take turns so that a new track cross-fades with the old one.
class AudioManager : public Manager<AudioManager> {
public:
    static constexpr const char* AUDIO_AB_NAME = "System/AudioManager";
    static constexpr const char* AUDIO_PATH = "Audio/";
    static constexpr const char* AUDIO_MUTE_KEY_NAME = "Audio_AudioMuteKey";
    static constexpr const char* Music_MUTE_KEY_NAME = "Audio_MusicMuteKey";
    // First-run volumes, set against the levelled clips (music about -20 LUFS, effects peaking
    // under -6.5 dBFS): the music sits just under the effects and neither drowns the other.
    static constexpr float kDefaultAudioVolume = 0.8f;
    static constexpr float kDefaultMusicVolume = 0.7f;

    ~AudioManager() override;

    // Builds the sources from the template under the host, then the base's one-frame wait.
    kw::Routine Init(kw::Component* host) override;

    bool IsAudioMute() const;
    void IsAudioMute(bool value);
    bool IsMusicMute() const;
    // Covers both music sources, so a track that lands on the second one stays silent too.
    void IsMusicMute(bool value);

    // While the window is away (unfocused and set so): music paused, effects silent; the
    // stored mutes stay as they are.
    void SetUnfocusedQuiet(bool quiet);
    bool UnfocusedQuiet() const { return m_unfocusedQuiet; }

    void SetAudioVolume(float f);
    void SetMusicVolume(float f);
    // The last volumes set (the sources' volumes once they exist).
    float AudioVolume() const { return m_audioVolume; }
    float MusicVolume() const { return m_musicVolume; }

    // The track changes in the next OnUpdate; life <= 0 plays it without end, otherwise it
    // plays for life seconds and then rests and comes back on a cycle.
    void SetMusic(const std::string& path, float life);
    // A list of tracks on the same cycle: the first plays for life seconds, and each rest ends
    // with the next one (the last followed by the first again). The same list again keeps the
    // track that is playing, as the same name does; an empty list changes nothing.
    void SetMusicList(const std::vector<std::string>& names, float life);
    // Starts the requested music again at once (the music switch turned back on); a rest under
    // way ends and the track comes back with a new life.
    void ReplayMusic();
    void PlayMusicDelay(const std::string& path);
    void StopMusicDelay();
    void PauseMusic();
    void PlayMusic();
    void TempMuteMusic(float value);
    void TempMuteMusic();
    void RevertMuteMusic();
    void RevertMuteMusicFade();

    void PlayOnce(const std::string& id, float value);
    // Drops the play while the id is blocked; each play blocks it for delay seconds.
    void PlayOnceSingle(const std::string& id, float delay);
    void PlayOnceSingle(kw::AudioClip* clip, const std::string& name, float delay);

    void OnUpdate(float deltaTime);

    // The volume music fades in to and is restored to: the account's music setting, the default
    // before there is an account.
    static float TargetMusicVolume();

    kw::Ref<kw::AudioSource> m_audioSource;
    kw::Ref<kw::AudioSource> m_musicSource;
    kw::Ref<kw::AudioSource> m_musicViceSource;
    std::vector<kw::Ref<kw::AudioSource>> musicSources;
    int32_t musicIndex = 0;
    std::vector<std::string> m_audioSingleList;
    std::map<std::string, float> m_audioSingleDict;
    std::map<std::string, kw::Ref<kw::AudioClip>> m_loadedAudioClipDict;
    std::string CurrentMusic;
    std::string NextMusic;
    // The names cycled after each rest, and the one that NextMusic names.
    std::vector<std::string> MusicList;
    size_t musicListIndex = 0;
    float MusicLife = 0;
    float MusicDelay = 0;
    bool muteMusic = false;
    kw::RoutineHandle PlayMusicCorotine;

private:
    void BuildSources(kw::Component* host);
    kw::Routine PlayMusicCoro(std::string path);
    kw::AudioSource* CurrentMusicSource() const;
    kw::Component* RoutineHost() const;
    static kw::Tween FadeVolume(kw::AudioSource* source, float volume, float duration);

    kw::Ref<kw::Component> m_host;
    kw::Ref<kw::GameObject> m_root;
    float m_audioVolume = 1;
    bool m_unfocusedQuiet = false;
    std::vector<kw::Ref<kw::AudioSource>> m_pausedForFocus;
    float m_musicVolume = 1;
};

}  // namespace kindwater
