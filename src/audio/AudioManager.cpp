/*
 * Plays the game's music and sound effects. Music alternates between two sources, so one track can
 * fade out while the next comes in. SetMusic, SetMusicList and ReplayMusic only change the wanted
 * track and its timers; OnUpdate notices the difference, starts the change routine through
 * PlayMusicDelay and runs the cycle of playing, resting and moving on in the list. Effects go
 * through one source, with loaded clips cached by id and a timed guard against repeats.
 * BuildSources must run first: until then the sources are missing and most calls do nothing
 * audible.
 */
#include "src/audio/AudioManager.h"

#include <memory>

#include "engine/assets/AssetCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "src/core/GameBase.h"
#include "src/res/ResourceManager.h"

namespace kindwater {
namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// A missing root, child or component gives null alike, so callers have one case to test.
kw::AudioSource* SourceOf(kw::GameObject* root, const char* child) {
    if (!root) return nullptr;
    kw::Transform* t = root->transform()->Find(child);
    return t ? t->gameObject()->GetComponent<kw::AudioSource>() : nullptr;
}

}  // namespace

AudioManager::~AudioManager() {
    // The routine works on this object's members, so it must not resume after the manager is gone.
    if (PlayMusicCorotine && kw::RoutineScheduler::IsRunning(PlayMusicCorotine))
        kw::RoutineScheduler::Stop(PlayMusicCorotine);
}

kw::Routine AudioManager::Init(kw::Component* host) {
    BuildSources(host);
    co_await Manager<AudioManager>::Init(host);
}

// The order matters: stored volumes are applied before they are read back, and the mute setters
// run once musicSources is filled, since the music one walks that list.
void AudioManager::BuildSources(kw::Component* host) {
    m_host = host;
    kw::GameObject* root = ResourceManager::AllocObjectSync(AUDIO_AB_NAME);
    if (root && host) root->transform()->SetParent(host->transform(), false);
    m_root = root;

    musicSources.clear();
    m_audioSource = SourceOf(root, "Audio");
    m_musicSource = SourceOf(root, "Music");
    if (root && (!m_audioSource || !m_musicSource || !SourceOf(root, "MusicVice")))
        kw::Log::Error(AUDIO_AB_NAME, " lacks an audio source on Audio, Music or MusicVice");

    if (kw::PlayerPrefs::HasKey("audioVolume") && m_audioSource)
        m_audioSource->SetVolume(kw::PlayerPrefs::GetFloat("audioVolume"));
    if (kw::PlayerPrefs::HasKey("musicVolume") && m_musicSource)
        m_musicSource->SetVolume(kw::PlayerPrefs::GetFloat("musicVolume"));
    // Reading back gives the stored preference if there was one, otherwise the volume set on the
    // loaded object.
    if (m_audioSource) m_audioVolume = m_audioSource->volume();
    if (m_musicSource) m_musicVolume = m_musicSource->volume();

    m_musicViceSource = SourceOf(root, "MusicVice");
    if (m_musicViceSource) m_musicViceSource->SetVolume(m_musicVolume);
    kw::Log::Warning("volume", m_musicVolume);

    // Both entries go in even when a source is missing, because a track change flips musicIndex
    // modulo 2 and relies on two slots.
    musicSources.push_back(m_musicSource);
    musicSources.push_back(m_musicViceSource);
    musicIndex = 0;

    kw::Log::Info(">", kw::PlayerPrefs::GetInt(AUDIO_MUTE_KEY_NAME, 0));
    IsAudioMute(kw::PlayerPrefs::GetInt(AUDIO_MUTE_KEY_NAME, 0) == 1);
    IsMusicMute(kw::PlayerPrefs::GetInt(Music_MUTE_KEY_NAME, 0) == 1);
    kw::Log::Info("mute:", BoolText(IsAudioMute()));
}

bool AudioManager::IsAudioMute() const { return m_audioSource && m_audioSource->mute(); }

void AudioManager::IsAudioMute(bool value) {
    if (m_audioSource) m_audioSource->SetMute(value);
    kw::PlayerPrefs::SetInt(AUDIO_MUTE_KEY_NAME, value ? 1 : 0);
    kw::Log::Info("设置音效", BoolText(value));
}

bool AudioManager::IsMusicMute() const { return m_musicSource && m_musicSource->mute(); }

void AudioManager::IsMusicMute(bool value) {
    for (auto& ref : musicSources) {
        kw::AudioSource* source = ref.Get();
        if (!source) continue;
        source->SetMute(value);
        // Muting also drops the clip, so unmuting alone brings no track back; one has to be
        // started again, for example through ReplayMusic.
        if (value) source->SetClip(nullptr);
    }
    kw::PlayerPrefs::SetInt(Music_MUTE_KEY_NAME, value ? 1 : 0);
}

void AudioManager::SetAudioVolume(float f) {
    m_audioVolume = f;
    if (m_audioSource) m_audioSource->SetVolume(f);
}

void AudioManager::SetMusicVolume(float f) {
    m_musicVolume = f;
    for (auto& ref : musicSources)
        if (ref) ref->SetVolume(f);
}

// Fades aim at the account's music setting, not at m_musicVolume. Before an account is loaded the
// default applies.
float AudioManager::TargetMusicVolume() {
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) return kDefaultMusicVolume;
    return root->Account->setting().music();
}

// The source is also the tween's target, which is how kw::DOKill(source) finds the fade. It must
// not be null, since both lambdas use it directly.
kw::Tween AudioManager::FadeVolume(kw::AudioSource* source, float volume, float duration) {
    return kw::TweenSystem::To(
        source, [source] { return source->volume(); }, [source](float v) { source->SetVolume(v); }, volume,
        duration, kw::TweenProperty::Volume);
}

kw::AudioSource* AudioManager::CurrentMusicSource() const {
    // Covers a call before BuildSources, when the list is still empty.
    if (musicIndex < 0 || musicIndex >= static_cast<int32_t>(musicSources.size())) return nullptr;
    return musicSources[musicIndex].Get();
}

kw::Component* AudioManager::RoutineHost() const {
    if (kw::Component* host = m_host.Get()) return host;
    return GameBase::Instance();
}

// Starts nothing itself: OnUpdate sees that NextMusic differs from CurrentMusic. A life of zero or
// less never counts down, so the track gets no rest period.
void AudioManager::SetMusic(const std::string& path, float life) {
    MusicList = {path};
    musicListIndex = 0;
    NextMusic = "Music/" + path;
    MusicLife = life;
    MusicDelay = 0;
}

void AudioManager::SetMusicList(const std::vector<std::string>& names, float life) {
    if (names.empty()) {
        kw::Log::Warning("No music to play");
        return;
    }
    // The same list keeps its place and its current track; otherwise repeating the call would jump
    // back to the first name.
    if (names != MusicList) {
        MusicList = names;
        musicListIndex = 0;
        NextMusic = "Music/" + names.front();
    }
    MusicLife = life;
    MusicDelay = 0;
}

void AudioManager::ReplayMusic() {
    if (NextMusic.empty()) return;
    // An empty CurrentMusic differs from NextMusic, so the next OnUpdate starts the same track
    // again.
    CurrentMusic.clear();
    // During a rest the wait is cut short and a fresh playing time drawn; outside one the running
    // time is left alone.
    if (MusicDelay > 0) {
        MusicDelay = 0;
        MusicLife = kw::Random::Range(120.f, 240.f);
    }
}

void AudioManager::PlayMusicDelay(const std::string& path) {
    // Only one change runs at a time. Stopping the routine does not stop a fade-out it has begun,
    // and musicIndex may already point to the other source; the new routine then finds no clip
    // there and starts on it without waiting.
    if (PlayMusicCorotine) {
        kw::RoutineScheduler::Stop(PlayMusicCorotine);
        PlayMusicCorotine = {};
    }
    kw::Component* host = RoutineHost();
    if (!host) {
        kw::Log::Warning("No host for the music change to ", path);
        return;
    }
    PlayMusicCorotine = host->StartRoutine(PlayMusicCoro(path));
}

// The path is taken by value because the routine outlives the call, while the caller's string may
// be NextMusic, which can change meanwhile.
kw::Routine AudioManager::PlayMusicCoro(std::string path) {
    kw::Log::Info("切换音乐", path);
    if (kw::AudioSource* out = CurrentMusicSource(); out && out->clip()) {
        kw::DOKill(out);
        FadeVolume(out, 0.f, 1.5f).OnComplete([out] {
            out->Stop();
            out->SetClip(nullptr);
        });
        // The next track uses the other source. It can enter after 1 second while the old one
        // fades for 1.5, so they may overlap by up to half a second. With no clip playing, neither
        // the flip nor the wait happens.
        musicIndex = (musicIndex + 1) % 2;
        co_await kw::Seconds(1.f);
    }

    // Shared with the load's answer, which may come after this routine was stopped.
    auto loaded = std::make_shared<kw::Ref<kw::AudioClip>>();
    const std::string asset = AUDIO_PATH + path;
    ResourceManager::LoadPrefabAsync(asset, [loaded, asset](kw::Object* object) {
        ResourceManager::UnloadAssetBundle(asset, false);
        *loaded = kw::AssetCast<kw::AudioClip>(object);
    });
    while (!*loaded) co_await kw::NextFrame();

    // Fetched again because the index may have moved since the outgoing source was taken.
    kw::AudioSource* in = CurrentMusicSource();
    if (in) {
        in->SetVolume(0.f);
        in->SetClip(loaded->Get());
        // A fade left on this source would end by stopping it. StopMusicDelay, for instance, fades
        // both sources for 2 seconds, and a new track can arrive after 1.
        kw::DOKill(in);
        // Under a temporary mute the track still plays, at volume 0, until RevertMuteMusic raises
        // it.
        if (!muteMusic) FadeVolume(in, TargetMusicVolume(), 2.f).OnComplete([] { kw::Log::Warning("音乐切换完毕"); });
        in->Play();
        // The cycle may bring a track in while the window is away: it waits with the others.
        if (m_unfocusedQuiet) {
            in->Pause();
            m_pausedForFocus.push_back(kw::Ref<kw::AudioSource>(in));
        }
    }
    // An empty handle tells PlayMusicDelay that there is no routine left to stop.
    PlayMusicCorotine = {};
}

void AudioManager::StopMusicDelay() {
    for (auto& ref : musicSources) {
        kw::AudioSource* source = ref.Get();
        if (!source) continue;
        // The clip stays on the source, so the next change treats it as outgoing and moves to the
        // other source.
        FadeVolume(source, 0.f, 2.f).OnComplete([source] { source->Stop(); });
    }
}

void AudioManager::PauseMusic() {
    for (auto& ref : musicSources)
        if (ref && ref->clip()) ref->Pause();
}

void AudioManager::PlayMusic() {
    for (auto& ref : musicSources)
        if (ref && ref->clip()) ref->Play();
}

// Unlike the overload without arguments, this leaves muteMusic unset, so a track starting
// meanwhile still fades up to its normal volume. RevertMuteMusicFade is the way back.
void AudioManager::TempMuteMusic(float value) {
    for (auto& ref : musicSources)
        if (ref) FadeVolume(ref.Get(), value, 0.3f);
}

// The immediate volume wins over a fade still running on the source, so a mute that lands
// during a fade-in is not undone by it.
void AudioManager::TempMuteMusic() {
    muteMusic = true;
    if (kw::AudioSource* source = CurrentMusicSource()) {
        kw::DOKill(source);
        source->SetVolume(0.f);
    }
}

void AudioManager::RevertMuteMusic() {
    muteMusic = false;
    if (kw::AudioSource* source = CurrentMusicSource()) {
        kw::DOKill(source);
        source->SetVolume(TargetMusicVolume());
    }
}

void AudioManager::RevertMuteMusicFade() {
    const float target = TargetMusicVolume();
    for (auto& ref : musicSources)
        if (ref) FadeVolume(ref.Get(), target, 2.f);
}

void AudioManager::SetUnfocusedQuiet(bool quiet) {
    // A repeated quiet call would clear the list and find nothing playing to put back in it, so no
    // track would resume.
    if (quiet == m_unfocusedQuiet) return;
    m_unfocusedQuiet = quiet;
    // Only the tracks that were sounding come back; a resting track stays at rest.
    if (quiet) {
        m_pausedForFocus.clear();
        for (auto& ref : musicSources)
            if (ref && ref->isPlaying()) {
                ref->Pause();
                m_pausedForFocus.push_back(ref);
            }
    } else {
        for (auto& ref : m_pausedForFocus)
            if (ref) ref->UnPause();
        m_pausedForFocus.clear();
    }
}

void AudioManager::PlayOnce(const std::string& id, float value) {
    if (!m_audioSource || m_audioSource->mute() || m_unfocusedQuiet) return;
    auto it = m_loadedAudioClipDict.find(id);
    if (it == m_loadedAudioClipDict.end()) {
        const std::string asset = AUDIO_PATH + id;
        kw::AudioClip* clip = ResourceManager::LoadPrefabSync<kw::AudioClip>(asset);
        // A failed load is cached too, so a missing sound is looked up and logged once rather than
        // on each play.
        it = m_loadedAudioClipDict.emplace(id, kw::Ref<kw::AudioClip>(clip)).first;
        ResourceManager::UnloadAssetBundle(asset, false);
        if (!clip) kw::Log::Info("不存在音效", id);
    }
    if (kw::AudioClip* clip = it->second.Get()) m_audioSource->PlayOneShot(clip, value);
}

void AudioManager::PlayOnceSingle(const std::string& id, float delay) {
    // A repeat inside the delay is dropped and does not extend it. The list and the dictionary
    // must hold the same names, since OnUpdate walks one and looks up the other.
    if (m_audioSingleDict.contains(id)) return;
    PlayOnce(id, 1.f);
    m_audioSingleList.push_back(id);
    m_audioSingleDict[id] = delay;
}

void AudioManager::PlayOnceSingle(kw::AudioClip* clip, const std::string& name, float delay) {
    if (m_audioSingleDict.contains(name)) return;
    if (clip && m_audioSource && !m_audioSource->mute()) m_audioSource->PlayOneShot(clip, 1.f);
    m_audioSingleList.push_back(name);
    m_audioSingleDict[name] = delay;
}

void AudioManager::OnUpdate(float deltaTime) {
    if (CurrentMusic != NextMusic) {
        // Set before the start so that the next frame sees no difference and does not restart the
        // change.
        CurrentMusic = NextMusic;
        PlayMusicDelay(NextMusic);
    }
    if (MusicLife > 0) {
        MusicLife -= deltaTime;
        if (MusicLife <= 0) {
            kw::Log::Warning("暂停音乐");
            StopMusicDelay();
            // The block below already takes this frame off the rest: with a deltaTime of 0.5, 59.5
            // remain.
            MusicDelay = 60;
        }
    }
    if (MusicDelay > 0) {
        MusicDelay -= deltaTime;
        if (MusicDelay <= 0) {
            kw::Log::Warning("播放音乐");
            if (MusicList.size() > 1) {
                musicListIndex = (musicListIndex + 1) % MusicList.size();
                // Setting both names keeps the comparison at the top from starting the track a
                // second time. The index wraps: with three names, 2 becomes (2 + 1) % 3 = 0.
                NextMusic = CurrentMusic = "Music/" + MusicList[musicListIndex];
            }
            // Called directly because a single track keeps its name, which the comparison at the
            // top would not notice.
            PlayMusicDelay(NextMusic);
            MusicLife = kw::Random::Range(120.f, 240.f);
        }
    }
    // Swap-removal keeps the pass free of shifting; the entry moved in is visited at once.
    for (size_t i = 0; i < m_audioSingleList.size();) {
        // A copy, because the slot is overwritten before the name is used to erase the entry. If a
        // expires in [a, b, c], the list becomes [c, b] and i stays 0.
        const std::string id = m_audioSingleList[i];
        float& left = m_audioSingleDict[id];
        left -= deltaTime;
        if (left <= 0) {
            m_audioSingleList[i] = m_audioSingleList.back();
            m_audioSingleDict.erase(id);
            m_audioSingleList.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace kindwater
