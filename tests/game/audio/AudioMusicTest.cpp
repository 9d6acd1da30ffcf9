/*
 * Drives the audio manager's music through simulated time and checks what it leaves in its two
 * music sources. A request records the wanted track, and the frames that follow carry the change
 * out through OnUpdate and the music routine, which load, wait and fade. A test therefore boots
 * the manager, makes a request, runs a chosen stretch of time and reads clips, volumes, counters,
 * log lines or mixer voices. Many stretches end just before or just after a fade, a track's life
 * or the 60 s rest is over, so changing one of those durations in the manager means working these
 * sums out again.
 */
#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "src/core/GameBase.h"
#include "src/save/AccountDataExtend.h"
#include "tests/game/audio/AudioTestSupport.h"

namespace kindwater {
namespace {

constexpr float kDt = 0.05f;

class AudioMusicTest : public kwtest::AudioTest {
protected:
    // Adding 0.5 before the cut to int rounds to the nearest frame, so a quotient a hair under a
    // whole number loses none: 2.1 s is 42 frames of 0.05 s.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
    static RM* rm() { return RM::Instance(); }
    // The tests compare clips by pointer, so this relies on the resource manager handing out the
    // same object for a path that the music source already holds.
    static kw::AudioClip* Clip(const std::string& name) {
        return RM::LoadPrefabSync<kw::AudioClip>("Audio/Music/" + name);
    }
    // A root with an account, kept from running its own start-up.
    void MakeAccountRoot(float audio, float music) {
        auto* root = kw::GameObject::Create("GameRoot")->AddComponent<GameBase>();
        root->SetEnabled(false);
        root->Account = AccountDataExtend::MakeAccount();
        root->Account->mutable_setting()->set_audio(audio);
        root->Account->mutable_setting()->set_music(music);
    }
};

TEST_F(AudioMusicTest, TheFirstTrackStartsAtOnceAndChangesCrossFadeBetweenTheTwoSources) {
    AM* am = Boot();
    kw::AudioSource* primary = am->m_musicSource.Get();
    kw::AudioSource* vice = am->m_musicViceSource.Get();

    am->SetMusic("main", 0);
    EXPECT_EQ(am->NextMusic, "Music/main");
    // SetMusic has only filled NextMusic so far; CurrentMusic follows once a frame has run.
    Frames(1, kDt);
    EXPECT_EQ(am->CurrentMusic, "Music/main");
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "切换音乐Music/main"));
    Frames(3, kDt);  // the load answers in a later frame; no wait before it
    EXPECT_EQ(primary->clip(), Clip("main"));
    EXPECT_TRUE(primary->isPlaying());
    // Only four frames, 0.2 s, have passed since the request, so the fade-in has barely begun.
    EXPECT_LT(primary->volume(), 0.2f);
    Run(2.1f);
    EXPECT_FLOAT_EQ(primary->volume(), AM::kDefaultMusicVolume);  // no account yet
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "音乐切换完毕"));
    EXPECT_EQ(am->musicIndex, 0);

    am->SetMusic("other", 0);
    Run(0.5f);
    EXPECT_EQ(am->musicIndex, 1);
    EXPECT_GT(primary->volume(), 0.f);
    EXPECT_LT(primary->volume(), 1.f);
    EXPECT_EQ(vice->clip(), nullptr);  // the new track waits a second
    // 1.2 s after the request the one-second wait is over, but the old track has not finished
    // fading.
    Run(0.7f);
    EXPECT_EQ(vice->clip(), Clip("other"));
    EXPECT_TRUE(vice->isPlaying());
    EXPECT_TRUE(primary->isPlaying()) << "the two overlap";
    Run(0.5f);
    EXPECT_FALSE(primary->isPlaying());
    EXPECT_EQ(primary->clip(), nullptr);
    Run(2.f);
    EXPECT_FLOAT_EQ(vice->volume(), AM::kDefaultMusicVolume);

    // The first source gave up its clip in the last change, so the third track goes back to it and
    // the index returns to 0.
    am->SetMusic("main", 0);
    Run(4.f);
    EXPECT_EQ(am->musicIndex, 0);
    EXPECT_EQ(primary->clip(), Clip("main"));
    EXPECT_TRUE(primary->isPlaying());
    EXPECT_EQ(vice->clip(), nullptr);
}

TEST_F(AudioMusicTest, ATrackWithALifeRestsAMinuteAndComesBackWithARandomLife) {
    AM* am = Boot();
    am->SetMusic("main", 5.f);
    Run(3.f);
    ASSERT_TRUE(am->m_musicSource->isPlaying());
    EXPECT_FALSE(log().Contains(kw::LogLevel::Warning, "暂停音乐"));
    // 5.1 s in all, just past the life of 5 s, so nearly the whole 60 s rest is still to come.
    Run(2.1f);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "暂停音乐"));
    EXPECT_GT(am->MusicDelay, 59.f);
    Run(2.1f);
    EXPECT_FALSE(am->m_musicSource->isPlaying());
    EXPECT_EQ(am->m_musicSource->clip(), Clip("main")) << "the clip stays on the source while resting";

    // The rest counts from the end of the life, not from the end of the fade: 5.1 + 2.1 + 57 =
    // 64.2 s is still short of 5 + 60 = 65 s, and one more second passes it.
    Run(57.f);
    EXPECT_FALSE(log().Contains(kw::LogLevel::Warning, "播放音乐"));
    Run(1.f);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "播放音乐"));
    EXPECT_GE(am->MusicLife, 119.f);
    EXPECT_LE(am->MusicLife, 240.f);
    Run(4.f);
    // The rested source still held its clip, so the track comes back on the other one.
    EXPECT_EQ(am->musicIndex, 1);
    EXPECT_EQ(am->m_musicViceSource->clip(), Clip("main"));
    EXPECT_TRUE(am->m_musicViceSource->isPlaying());
    EXPECT_FLOAT_EQ(am->m_musicViceSource->volume(), AM::kDefaultMusicVolume);
}

// The main window's list: each track plays its life, the music rests a minute in silence, and
// the next track of the list comes in, the last followed by the first.
TEST_F(AudioMusicTest, AListOfTracksTakesTurnsWithAMinutesRestBetween) {
    // The fixture's own set-up writes only main and other, so the third clip is added to the same
    // data folder before the manager asks for it.
    for (const char* id : {"Music/third"}) WriteClip(std::filesystem::path(kw::Application::dataPath()) / "assets", id, 1.f);
    AM* am = Boot();
    am->SetMusicList({"main", "other", "third"}, 5.f);
    Run(3.f);
    ASSERT_EQ(am->m_musicSource->clip(), Clip("main"));
    EXPECT_TRUE(am->m_musicSource->isPlaying());

    // A source at volume 0 does not count as playing. If both were audible, the first in
    // musicSources would be returned, so this is asked only when no cross-fade is expected.
    auto playing = [am]() -> kw::AudioClip* {
        for (auto& source : am->musicSources)
            if (source && source->isPlaying() && source->volume() > 0.f) return source->clip();
        return nullptr;
    };
    float life = 5.f - 3.f;
    // The list begins at its second track because main is already playing; the third step checks
    // the wrap to the front, and the fourth that the turn moves on after it.
    for (const char* next : {"other", "third", "main", "other"}) {
        SCOPED_TRACE(next);
        Run(life + 2.2f);  // the life runs out and the track fades away over 2 s
        EXPECT_EQ(playing(), nullptr) << "resting";
        EXPECT_GT(am->MusicDelay, 56.f);
        // 2.2 s of the rest went by during the fade, so this reaches 59.7 s and the next half
        // second reaches 60.2 s.
        Run(57.5f);
        EXPECT_EQ(playing(), nullptr) << "still resting after 59.7 s";
        Run(0.5f);
        EXPECT_EQ(am->NextMusic, std::string("Music/") + next);
        EXPECT_EQ(am->CurrentMusic, am->NextMusic) << "the change is not asked for again";
        EXPECT_GE(am->MusicLife, 119.f);
        EXPECT_LE(am->MusicLife, 240.f);
        Run(4.f);
        EXPECT_EQ(playing(), Clip(next));
        // The new life is random and has been running down for a few seconds, so the next turn
        // must wait for what is left of it, not for a fixed time.
        life = am->MusicLife;
    }
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "暂停音乐"), 4);
}

// The window opening again keeps the turn the list has reached; another list starts at its
// first track; the music switch turned back on brings the track back, also out of a rest.
TEST_F(AudioMusicTest, TheSameListKeepsItsTurnAndTheMusicSwitchBringsItBack) {
    AM* am = Boot();
    am->SetMusicList({"main", "other"}, 1.f);
    // The life ends at 1 s and the rest at 61 s, so at 66.2 s the second track is well under way.
    Run(1.f + 2.2f + 60.f + 3.f);
    ASSERT_EQ(am->NextMusic, "Music/other");
    const uint64_t started = Started();
    // The same list only renews the life, here to 30 s, and an empty list changes nothing: after
    // one second 29 s are left and no new voice has started.
    am->SetMusicList({"main", "other"}, 30.f);
    am->SetMusicList({}, 0.f);
    Run(1.f);
    EXPECT_EQ(Started(), started) << "not restarted";
    EXPECT_EQ(am->NextMusic, "Music/other");
    EXPECT_NEAR(am->MusicLife, 29.f, 0.01f);

    am->IsMusicMute(true);
    am->IsMusicMute(false);
    am->ReplayMusic();
    Run(4.f);
    // Either source may carry the returned track, so the one that holds a clip is looked at.
    EXPECT_EQ(am->m_musicViceSource->clip() ? am->m_musicViceSource->clip() : am->m_musicSource->clip(), Clip("other"));
    EXPECT_TRUE(am->m_musicSource->isPlaying() || am->m_musicViceSource->isPlaying());

    Run(30.f);  // into the rest
    ASSERT_GT(am->MusicDelay, 0.f);
    // Replaying during a rest ends it at once and draws a fresh random life, of which 4 s are then
    // used up.
    am->ReplayMusic();
    Run(4.f);
    EXPECT_EQ(am->MusicDelay, 0.f);
    EXPECT_GE(am->MusicLife, 110.f);
    EXPECT_TRUE(am->m_musicSource->isPlaying() || am->m_musicViceSource->isPlaying());

    am->SetMusicList({"other", "main"}, 0.f);
    EXPECT_EQ(am->NextMusic, "Music/other");
    // No frame runs between the two calls, so the list before this one never gets to play and only
    // the last request counts.
    am->SetMusicList({"main"}, 0.f);
    Run(4.f);
    EXPECT_EQ(am->CurrentMusic, "Music/main");
}

// A track the cycle brings in while the window is away waits, paused, for the window's return.
TEST_F(AudioMusicTest, ATrackDueWhileTheWindowIsAwayWaitsForItsReturn) {
    AM* am = Boot();
    am->SetMusicList({"main", "other"}, 1.f);
    Run(3.f);
    am->SetUnfocusedQuiet(true);
    // The track is due 61 s after the start and 67 s have passed by now, so it has been loaded and
    // is held back only by the pause.
    Run(61.f + 3.f);
    ASSERT_EQ(am->m_musicViceSource->clip(), Clip("other"));
    EXPECT_TRUE(am->m_musicViceSource->isPaused());
    EXPECT_FALSE(am->m_musicSource->isPlaying());
    am->SetUnfocusedQuiet(false);
    EXPECT_TRUE(am->m_musicViceSource->isPlaying());
}

TEST_F(AudioMusicTest, TheSameNameAgainKeepsTheTrackAndEndsARestInSilence) {
    AM* am = Boot();
    am->SetMusic("main", 0);
    Run(3.f);
    const uint64_t started = Started();
    am->SetMusic("main", 2.f);
    Run(1.f);
    EXPECT_EQ(Started(), started) << "not restarted";
    Run(1.5f);  // the life runs out: resting
    EXPECT_GT(am->MusicDelay, 0.f);
    // The 70 s that follow outlast the rest that was running; had this call not cancelled it, the
    // track would have come back and logged it.
    am->SetMusic("main", 0);
    Run(70.f);
    EXPECT_FALSE(log().Contains(kw::LogLevel::Warning, "播放音乐"));
    EXPECT_FALSE(am->m_musicSource->isPlaying());
    EXPECT_FALSE(am->m_musicViceSource->isPlaying());
}

TEST_F(AudioMusicTest, ATemporaryMuteKeepsANewTrackSilentUntilRestored) {
    AM* am = Boot();
    am->SetMusic("main", 0);
    Run(3.f);
    am->TempMuteMusic();
    EXPECT_FLOAT_EQ(am->m_musicSource->volume(), 0.f);
    am->SetMusic("other", 0);
    Run(4.f);
    EXPECT_TRUE(am->m_musicViceSource->isPlaying());
    EXPECT_FLOAT_EQ(am->m_musicViceSource->volume(), 0.f);
    // No frame runs before the check, so the restore sets the volume directly instead of fading to
    // it.
    am->RevertMuteMusic();
    EXPECT_FALSE(am->muteMusic);
    EXPECT_FLOAT_EQ(am->m_musicViceSource->volume(), AM::kDefaultMusicVolume);

    // A mute during a fade-in holds; the fade does not bring the track back.
    am->SetMusic("main", 0);
    // One second of waiting and about half a second of fade-in, so the mute below lands in the
    // middle of the fade.
    Run(1.5f);
    ASSERT_GT(am->m_musicSource->volume(), 0.f);
    am->TempMuteMusic();
    Run(3.f);
    EXPECT_FLOAT_EQ(am->m_musicSource->volume(), 0.f);
    am->RevertMuteMusic();

    am->PauseMusic();
    EXPECT_TRUE(am->m_musicSource->isPaused());
    am->PlayMusic();
    EXPECT_TRUE(am->m_musicSource->isPlaying());
}

// Fades and restores aim at the music setting, not at the effects one.
TEST_F(AudioMusicTest, MusicFadesAndRestoresAimAtTheAccountsMusicVolume) {
    // The two volumes differ on purpose: a fade aimed at the effects setting would end at 0.9
    // instead of 0.4.
    MakeAccountRoot(0.9f, 0.4f);
    AM* am = Boot();
    am->SetMusicVolume(0.4f);
    am->SetAudioVolume(0.9f);
    am->SetMusic("main", 0);
    Run(3.f);
    EXPECT_FLOAT_EQ(am->m_musicSource->volume(), 0.4f);

    am->TempMuteMusic();
    am->RevertMuteMusic();
    EXPECT_FLOAT_EQ(am->m_musicSource->volume(), 0.4f);

    // With a level given, the music is lowered to it instead of silenced, on the idle source as
    // well as the playing one.
    am->TempMuteMusic(0.1f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(am->m_musicSource->volume(), 0.1f);
    EXPECT_FLOAT_EQ(am->m_musicViceSource->volume(), 0.1f);
    am->RevertMuteMusicFade();
    Run(2.1f);
    EXPECT_FLOAT_EQ(am->m_musicSource->volume(), 0.4f);
    EXPECT_FLOAT_EQ(am->m_musicViceSource->volume(), 0.4f);

    am->SetMusic("other", 0);
    Run(4.f);
    EXPECT_FLOAT_EQ(am->m_musicViceSource->volume(), 0.4f);
}

TEST_F(AudioMusicTest, TheMusicMuteSilencesBothSources) {
    // The preference is stored before Boot because the manager picks up the mute while it is being
    // set up.
    kw::PlayerPrefs::SetInt(AM::Music_MUTE_KEY_NAME, 1);
    AM* am = Boot();
    EXPECT_TRUE(am->IsMusicMute());
    EXPECT_TRUE(am->m_musicViceSource->mute());
    am->SetMusic("main", 0);
    Run(4.f);
    am->SetMusic("other", 0);
    Run(4.f);
    ASSERT_TRUE(am->m_musicViceSource->isPlaying());
    auto& mixer = kw::AudioMixer::Instance();
    // Muted tracks still run, so silence is checked on the mixer's voices, where the source's
    // volume and mute have both been applied.
    for (auto voice : mixer.liveVoiceIds()) EXPECT_FLOAT_EQ(mixer.Volume(voice), 0.f) << "voice " << voice;

    am->IsMusicMute(false);
    EXPECT_EQ(kw::PlayerPrefs::GetInt(AM::Music_MUTE_KEY_NAME), 0);
    EXPECT_FALSE(am->m_musicViceSource->mute());
    am->SetMusic("main", 0);
    Run(4.f);
    am->IsMusicMute(true);
    EXPECT_EQ(kw::PlayerPrefs::GetInt(AM::Music_MUTE_KEY_NAME), 1);
    // Muting in mid-play drops both clips and their voices within the call; no frame has run
    // since.
    EXPECT_EQ(am->m_musicSource->clip(), nullptr);
    EXPECT_EQ(am->m_musicViceSource->clip(), nullptr);
    EXPECT_EQ(mixer.liveVoiceIds().size(), 0u);
}

TEST_F(AudioMusicTest, AMissingTrackWaitsUntilAnotherReplacesIt) {
    AM* am = Boot();
    am->SetMusic("main", 0);
    Run(3.f);
    am->SetMusic("nowhere", 0);
    Run(5.f);
    EXPECT_FALSE(am->m_musicSource->isPlaying()) << "the old track has faded out";
    // The routine keeps waiting for a clip that does not come, while the fade-out of the old track
    // goes ahead without it.
    EXPECT_TRUE(kw::RoutineScheduler::IsRunning(am->PlayMusicCorotine));
    am->SetMusic("other", 0);
    Run(4.f);
    EXPECT_FALSE(kw::RoutineScheduler::IsRunning(am->PlayMusicCorotine));
    EXPECT_EQ(am->m_musicViceSource->clip(), Clip("other"));
    EXPECT_TRUE(am->m_musicViceSource->isPlaying());
}

// Each asset's bundle is let go once its clip is taken; the clips must outlive that.
TEST_F(AudioMusicTest, EffectsAndMusicPlayFromBundlesAfterTheirBundlesAreReleased) {
    // This must come before Boot, so that the manager's own template is loaded from a bundle too.
    UseBundles();
    AM* am = Boot();
    ASSERT_TRUE(am->m_audioSource);
    const uint64_t before = Started();
    am->PlayOnce("UI/click", 1.f);
    Frames(3, kDt);
    // The first play had to load the clip; this one runs after the load has finished, and the
    // count of 2 shows that both were heard.
    am->PlayOnce("UI/click", 1.f);
    EXPECT_EQ(Started(), before + 2);
    EXPECT_FALSE(log().Contains(kw::LogLevel::Info, "不存在音效"));

    am->SetMusic("main", 0);
    Run(1.f);
    am->SetMusic("other", 0);
    Run(4.f);
    ASSERT_TRUE(am->m_musicViceSource->clip());
    EXPECT_TRUE(am->m_musicViceSource->isPlaying());
    EXPECT_FLOAT_EQ(am->m_musicViceSource->volume(), AM::kDefaultMusicVolume);
    // The bundle is no longer held while its track is still playing, which is the case this test
    // is about.
    EXPECT_EQ(rm()->m_LoadedAssetBundles.count(kindwater::ResConst::BundleNameOfAsset("Audio/Music/other")), 0u);
}

}  // namespace
}  // namespace kindwater
