#include "tools/artgen/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {
namespace {

constexpr int kFxRate = 22050;
constexpr float kTau = 6.28318531f;
// The mix: effects peak at most here, so a few landing together still leave headroom.
constexpr float kFxCeilingDbfs = -6.5f;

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
}

}  // namespace artgen
