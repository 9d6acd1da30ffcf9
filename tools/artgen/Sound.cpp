#include "tools/artgen/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/Loudness.h"

namespace artgen {
namespace {

constexpr int kFxRate = 22050;
constexpr int kMusicRate = 32000;
constexpr float kTau = 6.28318531f;
// The mix: effects peak at most here, so a few landing together still leave headroom; music is
// levelled to a broadcast loudness and kept off full scale by a limiter.
constexpr float kFxCeilingDbfs = -6.5f;
constexpr double kMusicLufs = -20.0;
constexpr float kMusicCeilingDbfs = -1.f;

float DbToGain(float db) { return std::pow(10.f, db / 20.f); }

// A small fixed-seed generator: the noise in the effects must be the same on every build.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_s(seed) {}
    float Next() {
        m_s ^= m_s << 13, m_s ^= m_s >> 17, m_s ^= m_s << 5;
        return (m_s & 0xFFFFFF) / 8388608.f - 1.f;
    }

private:
    uint32_t m_s;
};

std::vector<float> Silence(float seconds, int rate) { return std::vector<float>(static_cast<size_t>(seconds * rate), 0.f); }

// A struck mode: a sine that starts at once and dies away exponentially.
void Mode(std::vector<float>& out, int rate, float start, float freq, float amp, float decay) {
    const size_t s0 = static_cast<size_t>(start * rate);
    for (size_t i = s0; i < out.size(); ++i) {
        const float t = static_cast<float>(i - s0) / rate;
        const float env = std::exp(-t / decay) * std::min(1.f, t * rate / 24.f);
        if (t > 0.01f && env < 1e-5f) break;
        out[i] += amp * env * std::sin(kTau * freq * t);
    }
}

// A tone gliding from one pitch to another, with a soft attack and decay.
void Glide(std::vector<float>& out, int rate, float start, float f0, float f1, float length, float amp) {
    const size_t s0 = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
    float phase = 0;
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / n;
        phase += kTau * (f0 + (f1 - f0) * t) / rate;
        const float env = std::sin(3.14159265f * std::min(1.f, t * 4.f) * 0.5f) * std::pow(1 - t, 2.f);
        out[s0 + i] += amp * env * (std::sin(phase) + 0.15f * std::sin(2 * phase));
    }
}

// Noise through a two-pole resonator, in short grains: the rustle of paper.
void Rustle(std::vector<float>& out, int rate, uint32_t seed, float centre, int grains, float length) {
    Noise noise(seed);
    const float r = 0.92f, w = kTau * centre / rate;
    const float a1 = 2 * r * std::cos(w), a2 = -r * r;
    float y1 = 0, y2 = 0;
    std::vector<float> env(out.size(), 0.f);
    for (int g = 0; g < grains; ++g) {
        const float at = (0.5f + 0.5f * noise.Next()) * length * 0.85f;
        const float dur = 0.02f + 0.03f * (0.5f + 0.5f * noise.Next());
        const float amp = 0.5f + 0.5f * (0.5f + 0.5f * noise.Next());
        for (size_t i = static_cast<size_t>(at * rate); i < env.size() && i < static_cast<size_t>((at + dur) * rate); ++i) {
            const float t = (static_cast<float>(i) / rate - at) / dur;
            env[i] = std::max(env[i], amp * std::sin(3.14159265f * t));
        }
    }
    for (size_t i = 0; i < out.size(); ++i) {
        const float y = (1 - r) * noise.Next() + a1 * y1 + a2 * y2;
        y2 = y1, y1 = y;
        out[i] += y * env[i] * 3.f;
    }
}

// Scales to a peak (dB below the effects' ceiling), then fades the very ends so no effect starts or stops with a click.
void Finish(std::vector<float>& s, int rate, float belowCeilingDb) {
    const float peak = DbToGain(kFxCeilingDbfs - belowCeilingDb);
    float mx = 0;
    for (float v : s) mx = std::max(mx, std::fabs(v));
    if (mx > 0)
        for (float& v : s) v *= peak / mx;
    const size_t in = static_cast<size_t>(0.002f * rate), out = static_cast<size_t>(0.01f * rate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

std::vector<float> Click() {
    auto s = Silence(0.09f, kFxRate);
    Mode(s, kFxRate, 0, 1760, 0.6f, 0.012f);
    Mode(s, kFxRate, 0, 2900, 0.25f, 0.006f);
    Mode(s, kFxRate, 0, 880, 0.3f, 0.02f);
    Finish(s, kFxRate, 0.8f);
    return s;
}

std::vector<float> Paper() {
    auto s = Silence(0.4f, kFxRate);
    Rustle(s, kFxRate, 0x5EED01u, 3800, 14, 0.4f);
    Rustle(s, kFxRate, 0x5EED02u, 2200, 8, 0.4f);
    Finish(s, kFxRate, 1.6f);
    return s;
}

std::vector<float> Refuse() {
    // Two soft low knocks, the second lower: "not yet".
    auto s = Silence(0.32f, kFxRate);
    Mode(s, kFxRate, 0, 330, 0.7f, 0.05f);
    Mode(s, kFxRate, 0, 660, 0.15f, 0.02f);
    Mode(s, kFxRate, 0.12f, 247, 0.7f, 0.06f);
    Mode(s, kFxRate, 0.12f, 494, 0.15f, 0.025f);
    Finish(s, kFxRate, 0.8f);
    return s;
}

// A small bell: a fundamental with the inharmonic partials of a struck bar.
void Bell(std::vector<float>& s, int rate, float at, float f, float amp, float decay) {
    Mode(s, rate, at, f, amp, decay);
    Mode(s, rate, at, f * 2.76f, amp * 0.35f, decay * 0.45f);
    Mode(s, rate, at, f * 5.40f, amp * 0.12f, decay * 0.25f);
}

std::vector<float> Chime() {
    auto s = Silence(0.7f, kFxRate);
    Bell(s, kFxRate, 0, 1318.5f, 0.6f, 0.22f);
    Bell(s, kFxRate, 0.06f, 1975.5f, 0.35f, 0.18f);
    Finish(s, kFxRate, 1.6f);
    return s;
}

std::vector<float> Blip() {
    auto s = Silence(0.12f, kFxRate);
    Glide(s, kFxRate, 0, 520, 820, 0.11f, 0.6f);
    Finish(s, kFxRate, 2.5f);
    return s;
}

std::vector<float> WoodenFish() {
    // A hollow wooden knock: a low body mode, a brighter shell mode and a short strike.
    auto s = Silence(0.35f, kFxRate);
    Mode(s, kFxRate, 0, 640, 0.8f, 0.045f);
    Mode(s, kFxRate, 0, 1450, 0.3f, 0.02f);
    Mode(s, kFxRate, 0, 2390, 0.12f, 0.008f);
    Mode(s, kFxRate, 0, 320, 0.25f, 0.06f);
    Noise n(0xB0C0u);
    for (size_t i = 0; i < static_cast<size_t>(0.006f * kFxRate); ++i) s[i] += 0.3f * n.Next() * (1 - i / (0.006f * kFxRate));
    Finish(s, kFxRate, 0.f);
    return s;
}

std::vector<float> Sparkle() {
    // A rising pentatonic run of bells: something given.
    auto s = Silence(0.9f, kFxRate);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (int i = 0; i < 4; ++i) Bell(s, kFxRate, i * 0.07f, notes[i], 0.5f, 0.25f);
    Finish(s, kFxRate, 1.6f);
    return s;
}

std::vector<float> TitleBell() {
    // A small temple bell, struck once and left to ring: a new title.
    auto s = Silence(1.6f, kFxRate);
    Bell(s, kFxRate, 0, 784.0f, 0.55f, 0.9f);
    Bell(s, kFxRate, 0.0f, 1568.0f, 0.2f, 0.6f);
    Finish(s, kFxRate, 0.5f);
    return s;
}

std::vector<float> Pop() {
    auto s = Silence(0.16f, kFxRate);
    Glide(s, kFxRate, 0, 660, 400, 0.15f, 0.6f);
    Finish(s, kFxRate, 2.5f);
    return s;
}

// --- Music ----------------------------------------------------------------------------------

// Adds into a loop buffer, wrapping past the end, so tails of the last notes sound at the
// start and the loop has no seam.
void AddWrapped(std::vector<float>& loop, size_t at, float v) { loop[at % loop.size()] += v; }

// A plucked string: harmonics that fade faster the higher they are, as a zither's do.
void Pluck(std::vector<float>& loop, float start, float f, float amp, float decay) {
    const size_t s0 = static_cast<size_t>(start * kMusicRate);
    const size_t n = static_cast<size_t>(decay * 7 * kMusicRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kMusicRate;
        const float attack = std::min(1.f, t / 0.006f);
        float v = 0;
        for (int h = 1; h <= 5; ++h) v += std::exp(-t * h / decay) * std::sin(kTau * f * h * t) / (h * h * 0.8f + 0.2f);
        AddWrapped(loop, s0 + i, amp * attack * v);
    }
}

// Holds every sample under the ceiling: the gain each sample needs, ramped down 5 ms ahead of a
// peak and back up over 100 ms after it, so the plucks' attacks are tamed without distortion.
void Limit(std::vector<float>& s, float ceiling) {
    const size_t n = s.size();
    std::vector<float> gain(n);
    for (size_t i = 0; i < n; ++i) gain[i] = std::fabs(s[i]) > ceiling ? ceiling / std::fabs(s[i]) : 1.f;
    const float release = 1.f / (0.1f * kMusicRate), attack = 1.f / (0.005f * kMusicRate);
    for (size_t i = 1; i < n; ++i) gain[i] = std::min(gain[i], gain[i - 1] + release);
    for (size_t i = n - 1; i-- > 0;) gain[i] = std::min(gain[i], gain[i + 1] + attack);
    for (size_t i = 0; i < n; ++i) s[i] *= gain[i];
}

// Brings a track to the music loudness: gain towards the target, limit, measure again; the
// limiter takes a little off, so a few rounds settle within a tenth of a unit.
void LevelMusic(std::vector<float>& loop) {
    const std::vector<float> dry = loop;
    double gain = 1;
    for (int round = 0; round < 6; ++round) {
        for (size_t i = 0; i < loop.size(); ++i) loop[i] = static_cast<float>(dry[i] * gain);
        Limit(loop, DbToGain(kMusicCeilingDbfs));
        const double lufs = kw::Loudness::Integrated(loop.data(), loop.size(), kMusicRate);
        if (!std::isfinite(lufs) || std::fabs(lufs - kMusicLufs) < 0.05) break;
        gain *= std::pow(10.0, (kMusicLufs - lufs) / 20.0);
    }
}

float Note(int semitonesFromA4) { return 440.f * std::pow(2.f, semitonesFromA4 / 12.f); }

std::vector<float> MainTheme() {
    // 60 beats a minute, ten bars of four: forty seconds in D major pentatonic.
    constexpr float kBeat = 1.0f;
    constexpr int kBars = 10;
    const float length = kBars * 4 * kBeat;
    std::vector<float> loop(static_cast<size_t>(length * kMusicRate), 0.f);
    // Pentatonic degrees as semitones from A4: D E F# A B, over two octaves.
    const int scale[] = {-7, -5, -3, 0, 2, 5, 7, 9, 12, 14};
    // The melody: (beat, scale degree). It ends early so the last
    // bar is only the drone letting go.
    const struct {
        float beat;
        int degree;
    } melody[] = {
        {0, 3},  {1.5f, 4}, {2, 5},  {4, 4},  {5, 3},  {6, 2},  {8, 3},  {9.5f, 5}, {10, 6}, {12, 5},
        {14, 4}, {16, 2},   {17, 3}, {18, 4}, {20, 3}, {22, 1}, {24, 2}, {25.5f, 3}, {26, 5}, {28, 4},
        {29, 3}, {30, 2},   {32, 0},
    };
    for (const auto& m : melody) Pluck(loop, m.beat * kBeat, Note(scale[m.degree]), 0.22f, 0.55f);
    // Bass on each bar's first beat, root and fifth by turns; none in the last bar.
    const int bass[] = {-19, -12, -14, -19, -16, -12, -14, -19, -19};
    for (int b = 0; b < kBars - 1; ++b) Pluck(loop, b * 4 * kBeat, Note(bass[b]), 0.26f, 0.8f);
    // A soft bell every other bar, high and far.
    for (int b = 1; b < kBars - 1; b += 2) {
        std::vector<float> bell(static_cast<size_t>(2.5f * kMusicRate), 0.f);
        Bell(bell, kMusicRate, 0, Note(scale[8]), 0.05f, 0.7f);
        const size_t s0 = static_cast<size_t>((b * 4 + 2) * kBeat * kMusicRate);
        for (size_t i = 0; i < bell.size(); ++i) AddWrapped(loop, s0 + i, bell[i]);
    }
    // A drone on D and A that breathes in over the first bars and out over the last, so the
    // loop point itself is quiet.
    for (size_t i = 0; i < loop.size(); ++i) {
        const float t = static_cast<float>(i) / kMusicRate;
        const float edge = std::min(t, length - t);
        const float swell = std::clamp(edge / 6.f, 0.f, 1.f);
        const float env = swell * swell * (3 - 2 * swell) * (0.8f + 0.2f * std::sin(kTau * t / 8.f));
        const float v = std::sin(kTau * Note(-19) * t) + 0.5f * std::sin(kTau * Note(-12) * t) + 0.25f * std::sin(kTau * Note(-7) * t * 1.002f);
        loop[i] += 0.06f * env * v;
    }
    LevelMusic(loop);
    return loop;
}

}  // namespace

std::string EncodeWav(const std::vector<float>& samples, int rate) {
    std::string out;
    auto le = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    le(36 + data, 4);
    out += "WAVEfmt ";
    le(16, 4);
    le(1, 2);  // PCM
    le(1, 2);  // mono
    le(static_cast<uint32_t>(rate), 4);
    le(static_cast<uint32_t>(rate * 2), 4);
    le(2, 2);
    le(16, 2);
    out += "data";
    le(data, 4);
    for (float v : samples) {
        const auto q = static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        le(static_cast<uint16_t>(q), 2);
    }
    return out;
}

void BuildSounds(FileSet& files) {
    files["Audio/UI/click.wav"] = EncodeWav(Click(), kFxRate);
    files["Audio/UI/paper.wav"] = EncodeWav(Paper(), kFxRate);
    files["Audio/UI/refuse.wav"] = EncodeWav(Refuse(), kFxRate);
    files["Audio/UI/getItem.wav"] = EncodeWav(Chime(), kFxRate);
    files["Audio/UI/getitem.wav"] = EncodeWav(Blip(), kFxRate);
    files["Audio/UI/merit.wav"] = EncodeWav(WoodenFish(), kFxRate);
    files["Audio/UI/add.wav"] = EncodeWav(Sparkle(), kFxRate);
    files["Audio/UI/obj_pick.wav"] = EncodeWav(Pop(), kFxRate);
    files["Audio/UI/title.wav"] = EncodeWav(TitleBell(), kFxRate);
    files["Audio/Music/main.wav"] = EncodeWav(MainTheme(), kMusicRate);
}

}  // namespace artgen
