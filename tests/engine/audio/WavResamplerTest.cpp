/*
 * Feeds WAV files built in memory to WavResampler::ToS16 and checks the 16-bit samples it returns.
 * Tones are compared with the same sine computed directly at the output rate, so the expected
 * values do not depend on the resampler. Input that it declines must give false and leave the
 * caller's buffer alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/WavResampler.h"

namespace {

// The samples are interleaved by channel and written as 16 bits each; bits changes only the header
// field, which is enough to pose as another format.
std::string Wav(const std::vector<int16_t>& frames, int rate, int channels, int bits = 16) {
    std::string out;
    auto le = [&out](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto data = static_cast<uint32_t>(frames.size() * 2);
    out += "RIFF";
    le(36 + data, 4);
    out += "WAVEfmt ";
    le(16, 4);
    le(1, 2);
    le(static_cast<uint32_t>(channels), 2);
    le(static_cast<uint32_t>(rate), 4);
    le(static_cast<uint32_t>(rate * channels * 2), 4);
    le(static_cast<uint32_t>(channels * 2), 2);
    le(static_cast<uint32_t>(bits), 2);
    out += "data";
    le(data, 4);
    for (int16_t v : frames) le(static_cast<uint16_t>(v), 2);
    return out;
}

// Whole cycles over the clip, so it loops without a seam.
std::vector<int16_t> Sine(double freq, int rate, double seconds, double amp = 16000) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(std::lround(amp * std::sin(6.283185307179586 * freq * i / rate)));
    return s;
}

// A tone taken up to the device's rate and channels is the same tone: within 2 % of the exact
// wave at every sample, both channels alike, and the last frame runs into the first as smoothly
// as any two neighbours.
TEST(WavResamplerTest, AToneKeepsItsShapeAcrossRatesAndTheLoopPoint) {
    struct Case {
        int inRate, outRate;
        double freq;
    };
    // Covers an exact doubling, two uneven ratios and a halving.
    for (const Case& c : {Case{22050, 44100, 1000}, Case{22050, 48000, 3000}, Case{32000, 44100, 440}, Case{44100, 22050, 500}}) {
        SCOPED_TRACE(std::to_string(c.inRate) + " -> " + std::to_string(c.outRate));
        std::vector<int16_t> out;
        ASSERT_TRUE(kw::WavResampler::ToS16(Wav(Sine(c.freq, c.inRate, 1.0), c.inRate, 1), c.outRate, 2, out));
        // One second in gives one second out: outRate frames of two samples each.
        ASSERT_EQ(out.size(), static_cast<size_t>(2 * c.outRate));
        const auto exact = Sine(c.freq, c.outRate, 1.0);
        int worst = 0, step = 0;
        for (size_t f = 0; f < exact.size(); ++f) {
            EXPECT_EQ(out[2 * f], out[2 * f + 1]);
            worst = std::max(worst, std::abs(out[2 * f] - exact[f]));
            // The largest jump between neighbouring frames of the left channel, two samples apart
            // in the output.
            if (f) step = std::max(step, std::abs(out[2 * f] - out[2 * f - 2]));
        }
        // 2 % of 16000 is 320. The hardest case is 3000 Hz at 22050, with about 7.35 samples to a
        // wave.
        EXPECT_LT(worst, 320) << "2 % of the amplitude, at seven samples a wave";
        // The jump from the last frame back to the first may not exceed that largest step, or a
        // loop would click.
        EXPECT_LE(std::abs(out[0] - out[out.size() - 2]), step);
    }
}

TEST(WavResamplerTest, StereoFoldsToMonoAndOtherFilesAreLeftToSdl) {
    std::vector<int16_t> stereo;
    for (int i = 0; i < 100; ++i) stereo.push_back(1000), stereo.push_back(3000);
    std::vector<int16_t> out;
    // Equal rates leave only the folding to test: the mean of 1000 and 3000 is 2000.
    ASSERT_TRUE(kw::WavResampler::ToS16(Wav(stereo, 8000, 2), 8000, 1, out));
    ASSERT_EQ(out.size(), 100u);
    EXPECT_EQ(out[50], 2000);

    // A marker value that shows whether a refused call wrote to its output.
    std::vector<int16_t> kept = {7};
    EXPECT_FALSE(kw::WavResampler::ToS16(Wav(Sine(440, 8000, 0.1), 8000, 1, 8), 44100, 2, kept)) << "8-bit";
    EXPECT_FALSE(kw::WavResampler::ToS16("OggS not a wave file at all", 44100, 2, kept));
    EXPECT_FALSE(kw::WavResampler::ToS16(Wav({}, 8000, 1), 44100, 2, kept)) << "no frames";
    EXPECT_FALSE(kw::WavResampler::ToS16(Wav(Sine(440, 8000, 0.1), 8000, 1), 44100, 3, kept)) << "three channels out";
    EXPECT_EQ(kept, std::vector<int16_t>{7}) << "untouched";
}

}  // namespace
