/*
 * Checks sound playback at two levels: an AudioSource component driven over simulated frames, and
 * the mixers beneath it. The source tests force the dummy mixer, so playback moves with Frames()
 * and each expected position can be worked out by hand. Their clips are generated WAV files of
 * zero samples, where only the length matters. What a source starts is also counted and measured
 * through the shared AudioMixer::Instance(). The last two tests do without the fixture and change
 * SDL_AUDIODRIVER for the whole process, so they put it back afterwards.
 */
#include "engine/audio/AudioSource.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioMixer.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::AudioClip;
using kw::AudioMixer;
using kw::AudioSource;
using kw::GameObject;

// A mono 16-bit WAV of the given length, silent.
std::unique_ptr<AudioClip> MakeWav(const std::string& name, float seconds, int rate = 8000) {
    // For example, 2 s at 8000 Hz gives 16000 frames and, at two bytes each, 32000 data bytes.
    const uint32_t frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    const uint32_t dataBytes = frames * 2;
    std::string b;
    // Appends the low n bytes of v, lowest first, since WAV numbers are little-endian.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    b += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put(36 + dataBytes, 4);
    b += "WAVEfmt ";
    put(16, 4);
    put(1, 2);         // PCM
    put(1, 2);         // mono
    put(rate, 4);
    put(rate * 2, 4);  // bytes per second
    put(2, 2);         // bytes per frame
    put(16, 2);
    b += "data";
    put(dataBytes, 4);
    b.append(dataBytes, '\0');
    return std::make_unique<AudioClip>(name, AudioClip::Format::Wav, std::move(b));
}

// Gives each test a source on a live object and two clips, one of 2 s and one of 0.25 s.
class AudioSourceTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Forced before the source exists, so nothing in these tests reaches for a real device.
        AudioMixer::ForceDummy(true);
        clip = MakeWav("Music/main", 2.f);
        click = MakeWav("UI/click", 0.25f);
        source = GameObject::Create("Audio")->AddComponent<AudioSource>();
        // Off, so that a test decides itself when the clip starts.
        source->playOnAwake = false;
    }
    void TearDown() override {
        // The engine goes down while the dummy is still forced; only then is the normal choice of
        // mixer restored.
        EngineTest::TearDown();
        AudioMixer::ForceDummy(false);
    }
    AudioMixer& mixer() { return AudioMixer::Instance(); }

    // Sources are handed plain pointers to these. As fixture members they outlive the engine
    // teardown in TearDown().
    std::unique_ptr<AudioClip> clip, click;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayPauseUnPauseStopMoveTheClipAndItsTime) {
    source->SetClip(clip.get());
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 30 frames of 1/60 s are 0.5 s of playback.
    Frames(30, 1.f / 60);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Frames(60, 1.f / 60);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3) << "a paused clip keeps its place";

    source->UnPause();
    // A quarter of a second more, counted from the place where it paused: 0.5 + 0.25 = 0.75. The
    // second spent paused adds nothing.
    Frames(15, 1.f / 60);
    EXPECT_NEAR(source->time(), 0.75f, 1e-3);

    // Play on a paused source resumes it; on a playing one it starts over.
    source->Pause();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.75f, 1e-3);
    source->Play();
    EXPECT_NEAR(source->time(), 0.f, 1e-3);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(mixer().liveVoices(), 0u);
}

TEST_F(AudioSourceTest, ClipEndsUnlessItLoops) {
    struct Case {
        bool loop;
        bool playingAfter;
        float timeAfter;
    };
    // After 2.5 s a single run has ended and its time is back at 0, while a loop has wrapped round
    // to 2.5 - 2 = 0.5.
    for (const Case c : {Case{false, false, 0.f}, Case{true, true, 0.5f}}) {
        SCOPED_TRACE(c.loop ? "loop" : "once");
        source->SetClip(clip.get());
        source->loop = c.loop;
        source->Play();
        Frames(10, 0.25f);  // 2.5 s of a 2 s clip
        EXPECT_EQ(source->isPlaying(), c.playingAfter);
        EXPECT_NEAR(source->time(), c.timeAfter, 1e-3);
        source->Stop();
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
    source->SetClip(clip.get());
    source->Play();
    source->PlayOneShot(click.get(), 1.f);
    Frames(6, 1.f / 60);  // 0.1 s
    source->PlayOneShot(click.get(), 0.5f);
    Frames(3, 1.f / 60);  // 0.15 s
    source->PlayOneShot(click.get(), 0.5f);
    EXPECT_EQ(source->oneShotCount(), 3);
    EXPECT_TRUE(source->isPlaying()) << "one-shots do not cut the clip";

    Frames(6, 1.f / 60);  // 0.25 s: the first click is over
    // The clicks began at 0, 0.1 and 0.15 s, so they end at 0.25, 0.35 and 0.4 s. Two are left
    // now, and none at 0.45 s after the next twelve frames.
    EXPECT_EQ(source->oneShotCount(), 2);
    Frames(12, 1.f / 60);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_TRUE(source->isPlaying());
    // The clip and three clicks. Starts 0.05 s apart are far enough from each other not to be
    // merged.
    EXPECT_EQ(mixer().startedVoices(), 4u);

    source->PlayOneShot(nullptr);
    EXPECT_EQ(source->oneShotCount(), 0) << "no clip, no sound";
}

// A burst of one sound: copies in the same instant merge into one, at most four sound at once,
// and the limit is per clip (another sound still plays) and for one-shots only (loops are free).
TEST_F(AudioSourceTest, OneShotsOfOneClipAreLimited) {
    for (int i = 0; i < 10; ++i) source->PlayOneShot(click.get(), 1.f);
    EXPECT_EQ(source->oneShotCount(), 1) << "started together they only add loudness";
    // With the first click this makes six starts within 0.17 s. None has ended by then, so only
    // the limit can hold the count down.
    for (int i = 0; i < 5; ++i) {
        Frames(2, 1.f / 60);  // past the stack window, inside the 0.25 s click
        source->PlayOneShot(click.get(), 1.f);
    }
    EXPECT_EQ(source->oneShotCount(), AudioMixer::kVoicesPerClip);
    source->PlayOneShot(clip.get(), 1.f);
    EXPECT_EQ(source->oneShotCount(), AudioMixer::kVoicesPerClip + 1) << "the limit is per clip";
    // A voice id of 0 means that nothing was started. These loops are asked for while the click is
    // at its limit.
    EXPECT_NE(mixer().Play(*click, 1.f, true), 0u);
    EXPECT_NE(mixer().Play(*click, 1.f, true), 0u) << "loops are not limited";

    Frames(15, 1.f / 60);  // every click is over
    source->PlayOneShot(click.get(), 1.f);
    // The two loops do not count here, because they were started on the mixer directly and not
    // through the source.
    EXPECT_EQ(source->oneShotCount(), 2) << "room again: the new click and the long one-shot";
}

TEST_F(AudioSourceTest, MuteAndVolumeApplyToSoundsAlreadyPlaying) {
    source->SetClip(clip.get());
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(click.get(), 0.5f);
    ASSERT_EQ(mixer().liveVoices(), 2u);

    // The mixer's voice volumes are what the listener hears.
    auto volumes = [&] {
        float sum = 0;
        for (auto id : mixer().liveVoiceIds()) sum += mixer().Volume(id);
        return sum;
    };
    // A one-shot's own scale multiplies the source's volume: 0.8 for the clip and 0.8 × 0.5 = 0.4
    // for the click.
    EXPECT_NEAR(volumes(), 0.8f + 0.4f, 1e-4);
    source->SetMute(true);
    EXPECT_NEAR(volumes(), 0.f, 1e-6);
    EXPECT_TRUE(source->isPlaying()) << "a muted source keeps playing silently";
    // Set while muted, the new volume is heard once the mute is lifted.
    source->SetVolume(0.5f);
    source->SetMute(false);
    EXPECT_NEAR(volumes(), 0.5f + 0.25f, 1e-4);

    // Volumes outside 0 to 1 are clamped to the nearer end.
    source->SetVolume(3.f);
    EXPECT_EQ(source->volume(), 1.f);
    source->SetVolume(-1.f);
    EXPECT_EQ(source->volume(), 0.f);
}

TEST_F(AudioSourceTest, DestroyedOrDisabledSourceFallsSilent) {
    source->SetClip(clip.get());
    source->loop = true;
    source->Play();
    source->PlayOneShot(click.get());
    source->gameObject()->SetActive(false);
    // Disabling silences the loop and the one-shot at once, with no frame in between.
    EXPECT_EQ(mixer().liveVoices(), 0u);

    source->gameObject()->SetActive(true);
    source->Play();
    source->PlayOneShot(click.get());
    GameObject::Destroy(source->gameObject());
    // The check after Destroy comes one frame later, unlike the one after disabling.
    Frames(1);
    EXPECT_EQ(mixer().liveVoices(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndAClipRemovedStopsIt) {
    // Built detached so that the clip and the loop flag are in place before Activate() starts it.
    // This relies on playOnAwake being on by default.
    GameObject* go = GameObject::CreateDetached("Music");
    auto* music = go->AddComponent<AudioSource>();
    music->SetClip(clip.get());
    music->loop = true;
    go->Activate();
    EXPECT_TRUE(music->isPlaying());
    music->SetClip(nullptr);
    EXPECT_FALSE(music->isPlaying());
    // With no clip, Play() does nothing.
    music->Play();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, UndecodableClipPlaysNothing) {
    AudioClip junk("junk", AudioClip::Format::Unknown, "not a sound");
    source->SetClip(&junk);
    source->Play();
    source->PlayOneShot(&junk);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 0);
}

TEST(AudioMixerTest, ForcedDummyOrTheDummyDriverIsSilentAndOggLengthComesFromItsLastPage) {
    AudioMixer::ForceDummy(true);
    EXPECT_FALSE(AudioMixer::Instance().isReal());
    AudioMixer::ForceDummy(false);

    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned. After that, old only
    // tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(AudioMixer::Instance().isReal()) << "headless runs ask for SDL's dummy driver";
    AudioMixer::Shutdown();
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");

    // An identification page (48 kHz mono) and a last page whose granule is 96 000 frames.
    std::string ogg = "OggS";
    // Version 0, the flag for a stream's first page, then granule, serial, sequence and checksum
    // left at zero.
    ogg += std::string(1, '\0') + std::string(1, '\2') + std::string(20, '\0');
    ogg += std::string(1, '\1');   // one segment
    // The escape is octal: 36 is 30 in decimal, the size the packet is padded to below.
    ogg += std::string(1, '\36');  // of 30 bytes
    std::string id = "\1vorbis";
    id += std::string(4, '\0');
    id += '\1';
    const uint32_t rate = 48000;
    for (int i = 0; i < 4; ++i) id += static_cast<char>((rate >> (8 * i)) & 0xff);
    id.resize(30, '\0');
    ogg += id;
    std::string last = "OggS";
    // Flag 4 marks the last page of the stream.
    last += std::string(1, '\0') + std::string(1, '\4');
    const uint64_t granule = 96000;
    for (int i = 0; i < 8; ++i) last += static_cast<char>((granule >> (8 * i)) & 0xff);
    last += std::string(14, '\0');
    ogg += last;
    AudioClip clip("Music/loop", AudioClip::Format::Ogg, ogg);
    ASSERT_EQ(clip.frequency(), 48000);
    // There is no audio data at all, so the length can come only from the granule: 96000 / 48000 =
    // 2 s.
    EXPECT_NEAR(AudioMixer::ClipLength(clip), 2.f, 1e-4);
}

// SDL's own dummy driver opens a device without sound hardware, so the SDL_mixer path
// (decoding, channels, volumes) runs here for real.
TEST(SdlAudioMixerTest, DecodesClipsAndDrivesChannels) {
    // SDL_mixer keeps its device and channels in global state, so the shared mixer is closed
    // before this test opens its own.
    AudioMixer::Shutdown();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = kw::SdlAudioMixer::Open(error);
    // Put back before the skip below, so that a skipped run leaves the environment as it was too.
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    if (!mixer) GTEST_SKIP() << "no SDL audio here: " << error;

    EXPECT_TRUE(mixer->isReal());
    auto music = MakeWav("music", 5.f);
    std::vector<std::unique_ptr<AudioClip>> sfx;
    // Twenty different clips, so a limit per clip does not come into play, and long enough not to
    // end during the test.
    for (int i = 0; i < 20; ++i) sfx.push_back(MakeWav("sfx" + std::to_string(i), 5.f));
    const auto a = mixer->Play(*music, 1.f, true);
    const auto b = mixer->Play(*music, 0.f, true);  // the second of a cross-fade pair
    std::vector<AudioMixer::VoiceId> shots;
    for (auto& s : sfx) shots.push_back(mixer->Play(*s, 0.5f, false));  // more than the first channels
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    for (auto s : shots) EXPECT_NE(s, 0u);
    EXPECT_EQ(mixer->liveVoices(), 22u);
    EXPECT_NEAR(mixer->Volume(b), 0.f, 1e-6);
    mixer->SetVolume(b, 0.7f);
    EXPECT_NEAR(mixer->Volume(b), 0.7f, 1e-6);
    mixer->Pause(a);
    EXPECT_TRUE(mixer->IsPaused(a));
    // A paused voice still counts as alive.
    EXPECT_TRUE(mixer->IsAlive(a));
    mixer->Resume(a);
    mixer->Stop(a);
    EXPECT_FALSE(mixer->IsAlive(a));
    // Stopping one voice leaves the other voice of the same clip running.
    EXPECT_TRUE(mixer->IsAlive(b));

    // Starts like a WAV but holds no chunks, so decoding fails and Play returns 0.
    AudioClip junk("junk", AudioClip::Format::Wav, "RIFF....WAVE");
    EXPECT_EQ(mixer->Play(junk, 1.f, false), 0u);
}

}  // namespace
