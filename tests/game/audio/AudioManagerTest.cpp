/*
 * Boots the audio manager on a host object and judges it from outside and inside: the count of
 * started plays, the log, the stored preferences, and the manager's own sources, lists and
 * dictionaries. What is read at start-up (volumes, mute keys, the template file) has to be in
 * place before Boot. After that, time moves only through Frames, so the repeat blocks can be
 * followed frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/core/PlayerPrefs.h"
#include "tests/game/audio/AudioTestSupport.h"

namespace kindwater {
namespace {

class AudioManagerTest : public kwtest::AudioTest {};

TEST_F(AudioManagerTest, InitBuildsTheThreeSourcesUnderTheHostAndTakesTheStoredVolumes) {
    kw::PlayerPrefs::SetFloat("audioVolume", 0.3f);
    kw::PlayerPrefs::SetFloat("musicVolume", 0.6f);
    AM* am = Boot();
    ASSERT_TRUE(am->m_audioSource && am->m_musicSource && am->m_musicViceSource);
    // Two steps up, because the source sits on an object that is itself a child of the one under
    // the host root.
    EXPECT_EQ(am->m_audioSource->transform()->parent()->parent(), m_root->transform());
    EXPECT_FLOAT_EQ(am->m_audioSource->volume(), 0.3f);
    EXPECT_FLOAT_EQ(am->m_musicSource->volume(), 0.6f);
    EXPECT_FLOAT_EQ(am->m_musicViceSource->volume(), 0.6f);
    ASSERT_EQ(am->musicSources.size(), 2u);
    EXPECT_EQ(am->musicSources[0].Get(), am->m_musicSource.Get());
    EXPECT_EQ(am->musicSources[1].Get(), am->m_musicViceSource.Get());
    EXPECT_TRUE(am->m_musicSource->loop);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "volume0.6"));

    // The account's settings win over the stored ones once they are read.
    am->SetMusicVolume(0.25f);
    // Music is checked on the second music source, since one call has to reach more than the
    // first.
    am->SetAudioVolume(0.5f);
    EXPECT_FLOAT_EQ(am->m_musicViceSource->volume(), 0.25f);
    EXPECT_FLOAT_EQ(am->m_audioSource->volume(), 0.5f);
}

TEST_F(AudioManagerTest, StoredMuteKeysAreAppliedAtStartUpAndWrittenBack) {
    struct Case {
        // No value means the key is absent, which is logged like a stored 0. Only 1 mutes: a
        // stored 2 is logged as read but leaves the sound on and is written back as 0.
        std::optional<int> stored;
        bool muted;
        const char* logged;
    };
    for (const Case& c : {Case{std::nullopt, false, ">0"}, Case{1, true, ">1"}, Case{2, false, ">2"}}) {
        SCOPED_TRACE(c.logged);
        // Each boot writes the mute keys back, so without clearing them the next round would read
        // the last round's result.
        kw::PlayerPrefs::DeleteAll();
        if (c.stored) kw::PlayerPrefs::SetInt(AM::AUDIO_MUTE_KEY_NAME, *c.stored);
        AM::ResetInstance();
        log().Clear();
        AM* am = Boot();
        EXPECT_EQ(am->IsAudioMute(), c.muted);
        // The default of -1 tells a key that was never written from one written as 0.
        EXPECT_EQ(kw::PlayerPrefs::GetInt(AM::AUDIO_MUTE_KEY_NAME, -1), c.muted ? 1 : 0);
        EXPECT_EQ(kw::PlayerPrefs::GetInt(AM::Music_MUTE_KEY_NAME, -1), 0);
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info, c.logged));
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info, c.muted ? "设置音效True" : "设置音效False"));
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info, c.muted ? "mute:True" : "mute:False"));
        kw::GameObject::DestroyImmediate(m_root->gameObject());
    }
}

TEST_F(AudioManagerTest, RepeatBlocksDropPlaysInsideTheBlockAndAllowThemAfter) {
    AM* am = Boot();
    struct Case {
        const char* id;
        float block;
        // 0.15 s less 7 frames of 0.02 s leaves 0.01, so the eighth frame frees the id; 0.05 s
        // less 2 frames also leaves 0.01. A block of 0 still holds within its own frame and ends
        // with the next.
        int blockedFrames;  // frames of 0.02 s after which a play is still dropped
    };
    for (const Case& c : {Case{"UI/click", 0.15f, 7}, Case{"UI/merit", 0.05f, 2}, Case{"UI/getitem", 0.f, 0}}) {
        SCOPED_TRACE(c.id);
        const uint64_t before = Started();
        am->PlayOnceSingle(c.id, c.block);
        EXPECT_EQ(Started(), before + 1);
        am->PlayOnceSingle(c.id, c.block);
        Frames(c.blockedFrames, 0.02f);
        am->PlayOnceSingle(c.id, c.block);
        EXPECT_EQ(Started(), before + 1);
        Frames(1, 0.02f);
        am->PlayOnceSingle(c.id, c.block);
        EXPECT_EQ(Started(), before + 2);
        // 0.2 s outlasts the longest block, so the ids used again below start unblocked.
        Frames(10, 0.02f);
    }
    // Two ids that differ only in case are two effects.
    const uint64_t before = Started();
    am->PlayOnceSingle("UI/getitem", 0.05f);
    am->PlayOnceSingle("UI/getItem", 0.05f);
    EXPECT_EQ(Started(), before + 2);
}

TEST_F(AudioManagerTest, EveryBlockCountsDownOnceAFrameWhileOthersExpireAroundIt) {
    AM* am = Boot();
    am->PlayOnceSingle("a", 0.05f);
    am->PlayOnceSingle("b", 0.15f);
    am->PlayOnceSingle("c", 0.05f);
    am->PlayOnceSingle("d", 0.03f);
    Frames(1, 0.02f);
    EXPECT_EQ(am->m_audioSingleList.size(), 4u);
    Frames(1, 0.02f);  // "d" goes; "a" and "c" are left with 0.01
    EXPECT_EQ(am->m_audioSingleList.size(), 3u);
    Frames(1, 0.02f);  // "a" goes and "c", moved into its place, is counted and goes too
    // Had "c" been skipped after the move, it would still be listed with 0.01 left.
    EXPECT_EQ(am->m_audioSingleList, std::vector<std::string>{"b"});
    ASSERT_EQ(am->m_audioSingleDict.size(), 1u);
    // 0.15 less three frames of 0.02; a block counted twice in some frame would come out lower.
    EXPECT_NEAR(am->m_audioSingleDict.at("b"), 0.09f, 1e-5f);
}

TEST_F(AudioManagerTest, AMutedEffectSourcePlaysNothingButStillBlocks) {
    AM* am = Boot();
    am->IsAudioMute(true);
    EXPECT_EQ(kw::PlayerPrefs::GetInt(AM::AUDIO_MUTE_KEY_NAME), 1);
    const uint64_t before = Started();
    am->PlayOnceSingle("UI/click", 0.15f);
    am->PlayOnce("UI/merit", 1.f);
    EXPECT_EQ(Started(), before);
    EXPECT_TRUE(am->m_audioSingleDict.contains("UI/click"));

    am->IsAudioMute(false);
    // Sound is back, yet this play is dropped by the block that the muted play left in the same
    // frame.
    am->PlayOnceSingle("UI/click", 0.15f);
    EXPECT_EQ(Started(), before);
    Frames(10, 0.02f);
    am->PlayOnceSingle("UI/click", 0.15f);
    EXPECT_EQ(Started(), before + 1);
}

TEST_F(AudioManagerTest, EffectsOverlapAtTheirScaleAndAMissingOneIsReportedOnce) {
    AM* am = Boot();
    am->SetAudioVolume(0.8f);
    am->PlayOnce("UI/click", 0.5f);
    Frames(1);  // copies in the very same instant merge in the mixer
    am->PlayOnce("UI/click", 1.f);
    EXPECT_EQ(am->m_audioSource->oneShotCount(), 2);
    std::vector<float> volumes;
    // Each voice plays at source volume times its own scale: 0.8 × 0.5 = 0.4 and 0.8 × 1 = 0.8.
    // Sorting keeps the check free of the order in which voices are listed.
    for (auto voice : kw::AudioMixer::Instance().liveVoiceIds()) volumes.push_back(kw::AudioMixer::Instance().Volume(voice));
    std::sort(volumes.begin(), volumes.end());
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_FLOAT_EQ(volumes[0], 0.4f);
    EXPECT_FLOAT_EQ(volumes[1], 0.8f);

    const uint64_t before = Started();
    am->PlayOnce("UI/none", 1.f);
    am->PlayOnceSingle("UI/none", 0.f);
    // Lets the zero-length block run out, so the next play gets as far as the clip lookup and
    // shows that the miss isn't logged again.
    Frames(1);
    am->PlayOnceSingle("UI/none", 0.f);
    EXPECT_EQ(Started(), before);
    EXPECT_EQ(log().Count(kw::LogLevel::Info, "不存在音效UI/none"), 1);
    // The miss is remembered as a key with an empty clip, so a key being present doesn't mean
    // there is a clip to play.
    ASSERT_TRUE(am->m_loadedAudioClipDict.contains("UI/none"));
    EXPECT_FALSE(am->m_loadedAudioClipDict.at("UI/none"));
}

TEST_F(AudioManagerTest, AGivenClipIsBlockedByItsName) {
    AM* am = Boot();
    auto* clip = RM::LoadPrefabSync<kw::AudioClip>("Audio/UI/click");
    ASSERT_TRUE(clip);
    const uint64_t before = Started();
    am->PlayOnceSingle(clip, "tap", 0.05f);
    am->PlayOnceSingle(clip, "tap", 0.05f);
    Frames(1, 0.02f);  // past the mixer's merging of same-instant copies
    // "tap" still has 0.03 s left here, but the same clip under another name starts, since the
    // block belongs to the name.
    am->PlayOnceSingle(clip, "other", 0.05f);
    EXPECT_EQ(Started(), before + 2);
    // Three frames since "tap" began make 0.06 s, just past its 0.05 s.
    Frames(2, 0.02f);
    am->PlayOnceSingle(clip, "tap", 0.05f);
    EXPECT_EQ(Started(), before + 3);
}

TEST_F(AudioManagerTest, WithoutItsTemplateTheManagerStaysQuietAndSafe) {
    // Has to go before Boot, which then leaves the sources unset; the calls below must cope with
    // that.
    std::filesystem::remove(kw::Application::resourcesPath() + "/System/AudioManager.json");
    AM* am = Boot();
    EXPECT_FALSE(am->m_audioSource);
    am->PlayOnceSingle("UI/click", 0.15f);
    am->SetMusic("main", 0);
    am->IsMusicMute(true);
    am->SetMusicVolume(0.5f);
    Frames(5);
    // The volume is kept by the manager itself, so it reads back with no source to hold it.
    EXPECT_FLOAT_EQ(am->MusicVolume(), 0.5f);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "System/AudioManager"));
}

}  // namespace
}  // namespace kindwater
