// A big release heard through the real mixer: SDL's disk driver writes what the device would
// play, so the test reads back the very samples a player would hear.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioMixer.h"
#include "engine/core/Time.h"
#include "src/audio/AudioManager.h"
#include "tests/support/EngineTest.h"

namespace {
namespace fs = std::filesystem;
using kindwater::AudioManager;
using kw::AudioClip;
using kw::AudioMixer;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::unique_ptr<AudioClip> Shipped(const std::string& id) {
    const fs::path p = fs::path(KINDWATER_BINARY_DIR) / "data/assets/Audio" / (id + ".wav");
    return std::make_unique<AudioClip>(id, AudioClip::Format::Wav, ReadAll(p));
}

// A WAV header over the driver's raw interleaved 16-bit samples, so the render can be heard.
std::string WavOf(const std::string& pcm, int rate, int channels) {
    std::string out;
    auto le = [&out](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    le(36 + static_cast<uint32_t>(pcm.size()), 4);
    out += "WAVEfmt ";
    le(16, 4);
    le(1, 2);
    le(static_cast<uint32_t>(channels), 2);
    le(static_cast<uint32_t>(rate), 4);
    le(static_cast<uint32_t>(rate * channels * 2), 4);
    le(static_cast<uint32_t>(channels * 2), 2);
    le(16, 2);
    out += "data";
    le(static_cast<uint32_t>(pcm.size()), 4);
    return out + pcm;
}

class ReleaseMixTest : public kwtest::EngineTest {
protected:
    void TearDown() override {
        AudioMixer::Shutdown();
        EngineTest::TearDown();
    }
    // The real mixer on SDL's disk driver, writing what it plays to `raw`.
    static std::unique_ptr<kw::SdlAudioMixer> OpenDisk(const fs::path& raw, std::string& error) {
        fs::remove(raw);
        AudioMixer::Shutdown();
        const char* old = std::getenv("SDL_AUDIODRIVER");
        const std::string saved = old ? old : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        auto mixer = kw::SdlAudioMixer::Open(error);
        if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        return mixer;
    }
    static std::vector<int16_t> Samples(const std::string& pcm) {
        std::vector<int16_t> out(pcm.size() / 2);
        std::memcpy(out.data(), pcm.data(), out.size() * 2);
        return out;
    }
};

// 399 creatures land over 40 frames, each asking for its landing blip and merit knock at the
// default effect volume (harsher than the game, whose repeat blocks thin them first), over the
// music at its default volume: the per-clip limit and the bus limiter keep the sum off full
// scale. The render is kept as a WAV file beside the test data, to be listened to.
TEST_F(ReleaseMixTest, A399ItemReleaseNeverReachesFullScale) {
    const fs::path dir = fs::path(KINDWATER_BINARY_DIR) / "test-data/release-mix";
    fs::create_directories(dir);
    const fs::path raw = dir / "release.raw";
    fs::remove(raw);

    std::string error;
    auto mixer = OpenDisk(raw, error);
    if (!mixer) GTEST_SKIP() << "no SDL disk audio here: " << error;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16SYS);

    auto music = Shipped("Music/temple");
    auto blip = Shipped("UI/getitem");
    auto knock = Shipped("UI/merit");
    ASSERT_NE(mixer->Play(*music, AudioManager::kDefaultMusicVolume, true), 0u);
    size_t mostVoices = 0;
    int landed = 0;
    for (int frame = 0; landed < 399; ++frame) {
        for (int i = 0; i < 10 && landed < 399; ++i, ++landed) {
            mixer->Play(*blip, AudioManager::kDefaultAudioVolume, false);
            mixer->Play(*knock, AudioManager::kDefaultAudioVolume, false);
        }
        mostVoices = std::max(mostVoices, mixer->liveVoices());
        kw::Time::Advance(1.f / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the last tails
    mixer.reset();  // closes the device: the file is complete

    EXPECT_LE(mostVoices, 1u + 2 * AudioMixer::kVoicesPerClip) << "music and at most four of each sound";
    const std::string pcm = ReadAll(raw);
    ASSERT_GT(pcm.size(), static_cast<size_t>(rate * channels * 2)) << "over a second rendered";
    std::ofstream(dir / "release.wav", std::ios::binary) << WavOf(pcm, rate, channels);
    int peak = 0;
    for (size_t at = 0; at + 1 < pcm.size(); at += 2) {
        int16_t v;
        std::memcpy(&v, pcm.data() + at, 2);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    RecordProperty("peak_dbfs", std::to_string(20 * std::log10(peak / 32768.0)));
    EXPECT_GT(peak, 3000) << "the release is heard";
    EXPECT_LT(peak, 29205) << "at least 1 dB below full scale";
}

// A second of each music track through the mixer at the default music volume, converted to
// the device's rate, stopped and started again: heard, and well off full scale. Kept beside the
// test data to listen to.
TEST_F(ReleaseMixTest, EachMusicTrackPlaysThroughTheMixer) {
    const fs::path dir = fs::path(KINDWATER_BINARY_DIR) / "test-data/release-mix";
    fs::create_directories(dir);
    for (const char* name : {"temple", "river", "night"}) {
        SCOPED_TRACE(name);
        const fs::path raw = dir / (std::string(name) + ".raw");
        std::string error;
        auto mixer = OpenDisk(raw, error);
        if (!mixer) GTEST_SKIP() << "no SDL disk audio here: " << error;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        auto music = Shipped(std::string("Music/") + name);
        ASSERT_GT(music->length(), 90.f);
        // Stopped, the track's decoded copy is let go; played again, it is made anew.
        const auto first = mixer->Play(*music, AudioManager::kDefaultMusicVolume, true);
        ASSERT_NE(first, 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        mixer->Stop(first);
        ASSERT_NE(mixer->Play(*music, AudioManager::kDefaultMusicVolume, true), 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        mixer.reset();
        const std::string pcm = ReadAll(raw);
        ASSERT_GT(pcm.size(), static_cast<size_t>(rate * channels * 2 / 2)) << "half a second rendered";
        std::ofstream(dir / (std::string(name) + ".wav"), std::ios::binary) << WavOf(pcm, rate, channels);
        const auto s = Samples(pcm);
        int peak = 0;
        double energy = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v))), energy += double(v) * v;
        EXPECT_GT(std::sqrt(energy / s.size()), 300.0) << "heard";
        EXPECT_LT(peak, 29205) << "at least 1 dB below full scale";
    }
}

}  // namespace
