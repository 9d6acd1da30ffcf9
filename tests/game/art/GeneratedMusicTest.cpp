// The music tracks the art tool writes, read from the build's data/assets as the game ships
// them: long enough, level, looping without a click, and music rather than one bar repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Loudness.h"

namespace {

const std::string kMusicDir = std::string(KINDWATER_BINARY_DIR) + "/data/assets/Audio/Music/";

struct Track {
    int rate = 0, channels = 0, bits = 0;
    std::vector<float> s;  // samples in [-1, 1)
    double seconds() const { return rate ? static_cast<double>(s.size()) / rate : 0; }
};

Track ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Track t;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return t;
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24); };
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (at + 8 + size > b.size()) return Track{};
        if (b.compare(at, 4, "fmt ") == 0 && size >= 16) {
            t.channels = u16(at + 10);
            t.rate = static_cast<int>(u32(at + 12));
            t.bits = u16(at + 22);
        } else if (b.compare(at, 4, "data") == 0) {
            std::vector<int16_t> pcm(size / 2);
            std::memcpy(pcm.data(), b.data() + at + 8, pcm.size() * 2);
            t.s.resize(pcm.size());
            for (size_t i = 0; i < pcm.size(); ++i) t.s[i] = pcm[i] / 32768.f;
        }
        at += 8 + size + (size & 1);
    }
    return t;
}

double Db(double rms) { return 20 * std::log10(std::max(rms, 1e-9)); }

// The value below which the given share of the values lie.
double Percentile(std::vector<double> v, double share) {
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(share * v.size()));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// Per stretch of the track: its level and a rough three-band spectrum (under 300 Hz, 300 Hz to
// 2 kHz, above 2 kHz), from two one-pole low-passes.
struct Window {
    double level, low, mid, high;
};
std::vector<Window> Windows(const Track& t, double seconds) {
    const size_t n = static_cast<size_t>(seconds * t.rate);
    const double k300 = 1 - std::exp(-6.2831853 * 300 / t.rate), k2k = 1 - std::exp(-6.2831853 * 2000 / t.rate);
    std::vector<Window> out;
    double lp300 = 0, lp2k = 0;
    for (size_t w = 0; (w + 1) * n <= t.s.size(); ++w) {
        double e = 0, lo = 0, mi = 0, hi = 0;
        for (size_t i = w * n; i < (w + 1) * n; ++i) {
            const double x = t.s[i];
            lp300 += k300 * (x - lp300);
            lp2k += k2k * (x - lp2k);
            e += x * x, lo += lp300 * lp300, mi += (lp2k - lp300) * (lp2k - lp300), hi += (x - lp2k) * (x - lp2k);
        }
        out.push_back({Db(std::sqrt(e / n)), Db(std::sqrt(lo / n)), Db(std::sqrt(mi / n)), Db(std::sqrt(hi / n))});
    }
    return out;
}

// The loudness contour in 20 ms steps against itself shifted by every lag from 2 s to the whole
// loop less 2 s, around the loop: a track that repeats a shorter loop matches itself at that
// lag (near 1); phrases that come back varied match far less.
double MostSelfLikeness(const Track& t) {
    const size_t hop = static_cast<size_t>(0.02 * t.rate), n = t.s.size() / hop;
    std::vector<double> env(n);
    for (size_t k = 0; k < n; ++k) {
        double e = 0;
        for (size_t i = k * hop; i < (k + 1) * hop; ++i) e += double(t.s[i]) * t.s[i];
        env[k] = std::sqrt(e / hop);
    }
    double mean = 0;
    for (double v : env) mean += v;
    mean /= n;
    double var = 0;
    for (double& v : env) v -= mean, var += v * v;
    double most = -1;
    for (size_t lag = 100; lag + 100 < n; ++lag) {
        double c = 0;
        for (size_t k = 0; k < n; ++k) c += env[k] * env[(k + lag) % n];
        most = std::max(most, c / var);
    }
    return most;
}

class GeneratedMusicTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedMusicTest, IsALongLevelTrack) {
    const Track t = ReadWav(kMusicDir + GetParam() + ".wav");
    ASSERT_FALSE(t.s.empty());
    EXPECT_EQ(t.channels, 1);
    EXPECT_EQ(t.bits, 16);
    EXPECT_GE(t.rate, 22050);
    EXPECT_LE(t.rate, 32000) << "kept small";
    EXPECT_GE(t.seconds(), 90.0);
    EXPECT_LE(t.seconds(), 180.0);
    const double lufs = kw::Loudness::Integrated(t.s.data(), t.s.size(), t.rate);
    EXPECT_NEAR(lufs, -20.0, 0.5);
    EXPECT_LT(kw::Loudness::PeakDbfs(t.s.data(), t.s.size()), -0.9);
    // No step anywhere larger than a smooth wave makes at this rate.
    float step = 0;
    for (size_t i = 1; i < t.s.size(); ++i) step = std::max(step, std::fabs(t.s[i] - t.s[i - 1]));
    EXPECT_LT(step, 0.25f);
    // Calm: no 400 ms of it stands far out of the whole, as a sudden strike would.
    EXPECT_LT(kw::Loudness::MomentaryMax(t.s.data(), t.s.size(), t.rate) - lufs, 7.0);
}

// The join measured against the track itself: its step and bend (the second difference, which a
// click shows even inside a loud wave), beside the 99th percentile of those inside the track,
// and the mean level just before and just after it.
struct Join {
    double step, typicalStep, bend, typicalBend, headMean, tailMean;
    bool Smooth() const {
        const double lsb = 2 / 32768.0;
        return step <= std::max(typicalStep, lsb) && bend <= std::max(typicalBend, lsb) && std::fabs(headMean - tailMean) < 0.002;
    }
};
Join MeasureJoin(const Track& t) {
    const auto& s = t.s;
    const size_t n = s.size();
    std::vector<double> steps, bends;
    steps.reserve(n), bends.reserve(n);
    for (size_t i = 2; i < n; ++i) {
        steps.push_back(std::fabs(s[i] - s[i - 1]));
        bends.push_back(std::fabs(s[i] - 2 * s[i - 1] + s[i - 2]));
    }
    Join j{};
    j.step = std::fabs(s[0] - s[n - 1]);
    j.bend = std::max(std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]), std::fabs(s[1] - 2 * s[0] + s[n - 1]));
    j.typicalStep = Percentile(steps, 0.99), j.typicalBend = Percentile(bends, 0.99);
    const size_t edge = static_cast<size_t>(0.5 * t.rate);
    for (size_t i = 0; i < edge; ++i) j.headMean += s[i] / edge, j.tailMean += s[n - 1 - i] / edge;
    return j;
}

TEST_P(GeneratedMusicTest, LoopsWithoutAClick) {
    const Track t = ReadWav(kMusicDir + GetParam() + ".wav");
    ASSERT_GT(t.s.size(), static_cast<size_t>(t.rate));
    const Join j = MeasureJoin(t);
    EXPECT_TRUE(j.Smooth()) << "step " << j.step << " (inside " << j.typicalStep << "), bend " << j.bend << " (inside "
                            << j.typicalBend << "), mean " << j.tailMean << " then " << j.headMean;
    double all = 0;
    for (float v : t.s) all += v;
    EXPECT_NEAR(all / t.s.size(), 0.0, 0.001) << "no offset";
}

// The same measure on the track cut short at a few places: the cut joins two unrelated moments
// and is caught as a click.
TEST(GeneratedMusicJoinTest, ACutTrackClicksAtItsJoin) {
    const Track whole = ReadWav(kMusicDir + "river.wav");
    ASSERT_GT(whole.seconds(), 60.0);
    int clicks = 0;
    for (double at : {37.3, 51.1, 66.7, 80.9}) {
        Track cut = whole;
        cut.s.resize(static_cast<size_t>(at * cut.rate));
        clicks += !MeasureJoin(cut).Smooth();
    }
    EXPECT_GE(clicks, 3);
}

// Heard by numbers: never silent, never at full scale, and changing as it goes: its level and
// colour move between stretches, and it is not a shorter loop played over.
TEST_P(GeneratedMusicTest, ChangesOverTimeAndNeverFallsSilent) {
    const Track t = ReadWav(kMusicDir + GetParam() + ".wav");
    ASSERT_GT(t.seconds(), 48.0);
    const auto windows = Windows(t, 6.0);
    std::printf("%s, %.1f s at %d Hz: 6 s stretches, level / <300 Hz / 300-2000 Hz / >2 kHz in dBFS\n", GetParam(),
                t.seconds(), t.rate);
    double minLevel = 0, maxLevel = -200, minTilt = 200, maxTilt = -200;
    for (size_t w = 0; w < windows.size(); ++w) {
        const Window& x = windows[w];
        std::printf("  %3zu s  %6.1f  %6.1f  %6.1f  %6.1f\n", w * 6, x.level, x.low, x.mid, x.high);
        EXPECT_GT(x.level, -40.0) << "stretch at " << w * 6 << " s is near silent";
        minLevel = std::min(minLevel, x.level), maxLevel = std::max(maxLevel, x.level);
        minTilt = std::min(minTilt, x.mid - x.low), maxTilt = std::max(maxTilt, x.mid - x.low);
    }
    EXPECT_GT((maxLevel - minLevel) + (maxTilt - minTilt), 3.0) << "the sections differ";
    EXPECT_LT(maxLevel - minLevel, 15.0) << "but none drops away";

    const double self = MostSelfLikeness(t);
    std::printf("  most alike to itself at another lag: %.2f\n", self);
    EXPECT_LT(self, 0.9) << "the track repeats a shorter loop";
}

// The check above on a track made of its own first 24 s four times over.
TEST(GeneratedMusicRepeatTest, ARepeatedLoopMatchesItself) {
    Track t = ReadWav(kMusicDir + "temple.wav");
    ASSERT_GT(t.seconds(), 24.0);
    const size_t n = static_cast<size_t>(24.0 * t.rate);
    t.s.resize(n);
    for (int copy = 1; copy < 4; ++copy) t.s.insert(t.s.end(), t.s.begin(), t.s.begin() + static_cast<long>(n));
    EXPECT_GT(MostSelfLikeness(t), 0.95);
}

// In-place radix-2 FFT of a power-of-two length.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -6.283185307179586 / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v, a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The share of the tonal energy (80 Hz to 2 kHz, within 35 cents of a semitone) that falls on
// the given pitch classes (0 = C), from the spectrum averaged over the whole track.
double ShareOnPitchClasses(const Track& t, const std::vector<int>& classes) {
    constexpr size_t kN = 8192;
    std::vector<double> power(kN / 2, 0.0);
    std::vector<std::complex<double>> block(kN);
    for (size_t at = 0; at + kN <= t.s.size(); at += kN) {
        for (size_t i = 0; i < kN; ++i) block[i] = t.s[at + i] * (0.5 - 0.5 * std::cos(6.283185307179586 * i / kN));
        Fft(block);
        for (size_t k = 0; k < kN / 2; ++k) power[k] += std::norm(block[k]);
    }
    double on = 0, all = 0;
    for (size_t k = 1; k < kN / 2; ++k) {
        const double f = static_cast<double>(k) * t.rate / kN;
        if (f < 80 || f > 2000) continue;
        const double midi = 69 + 12 * std::log2(f / 440);
        if (std::fabs(midi - std::round(midi)) > 0.35) continue;
        const int pc = static_cast<int>(std::lround(midi)) % 12;
        all += power[k];
        if (std::find(classes.begin(), classes.end(), pc) != classes.end()) on += power[k];
    }
    return all > 0 ? on / all : 0;
}

// Each track keeps to its pentatonic scale: its tones are the scale's notes, not near misses.
TEST(GeneratedMusicScaleTest, EachTrackKeepsToItsPentatonicScale) {
    const struct {
        const char* name;
        std::vector<int> scale;
    } cases[] = {{"temple", {9, 0, 2, 4, 7}}, {"river", {2, 4, 6, 9, 11}}, {"night", {5, 7, 9, 0, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Track t = ReadWav(kMusicDir + c.name + ".wav");
        ASSERT_FALSE(t.s.empty());
        const double share = ShareOnPitchClasses(t, c.scale);
        std::printf("%s: %.1f %% of the tonal energy on its scale\n", c.name, 100 * share);
        EXPECT_GT(share, 0.85) << "the water and the knocks are noise, spread over every note";
        // The same measure finds a scale a semitone off.
        std::vector<int> off;
        for (int pc : c.scale) off.push_back((pc + 1) % 12);
        EXPECT_LT(ShareOnPitchClasses(t, off), 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, GeneratedMusicTest, ::testing::Values("temple", "river", "night"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
