#include "tools/artgen/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/Loudness.h"
#include "tools/artgen/Sound.h"

namespace artgen {
namespace {

// 22 050 Hz keeps three long tracks small; nothing in them lies above 8 kHz.
constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;
constexpr double kMusicLufs = -20.0;
constexpr float kCeilingDbfs = -1.f;

// A smooth rise from 0 to 1 over u in [0, 1], flat at both ends.
double Smooth(double u) { return u * u * (3 - 2 * u); }

double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A small fixed-seed generator: the little unevenness of timing and touch must be the same on
// every build.
class Rng {
public:
    explicit Rng(uint32_t seed) : m_s(seed ? seed : 1) {}
    double Next() {  // [0, 1)
        m_s ^= m_s << 13, m_s ^= m_s >> 17, m_s ^= m_s << 5;
        return (m_s & 0xFFFFFF) / 16777216.0;
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }

private:
    uint32_t m_s;
};

// A track is one loop: whatever is added past its end wraps to its start, so the tails of the
// last notes ring on into the first bar and the join is like any other moment of the track.
class Loop {
public:
    explicit Loop(double seconds) : m_s(static_cast<size_t>(std::lround(seconds * kRate)), 0.f) {}
    size_t size() const { return m_s.size(); }
    double seconds() const { return static_cast<double>(m_s.size()) / kRate; }
    size_t At(double t) const {
        const auto i = static_cast<long long>(std::floor(t * kRate));
        const auto n = static_cast<long long>(m_s.size());
        return static_cast<size_t>(((i % n) + n) % n);
    }
    std::vector<float>& samples() { return m_s; }

    // A sine partial from `start`: a soft attack, then an exponential decay (or none when
    // decay <= 0, for `length` seconds with a smooth release of `release`). The sine is a
    // rotating phasor, so a sample costs a few multiplications.
    void Partial(double start, double f, double amp, double attack, double decay, double length = 0, double release = 0) {
        if (f <= 0 || f >= kRate * 0.45 || amp <= 0) return;
        const double w = kTau * f / kRate, c = std::cos(w), s = std::sin(w);
        const double r = decay > 0 ? std::exp(-1.0 / (decay * kRate)) : 1.0;
        size_t n;
        if (decay > 0) n = static_cast<size_t>(decay * kRate * std::log(amp / 2e-6)) + 1;
        else n = static_cast<size_t>(length * kRate);
        n = std::min(n, m_s.size());
        const size_t na = std::max<size_t>(1, static_cast<size_t>(attack * kRate));
        const size_t nr = static_cast<size_t>(release * kRate);
        double x = 1, y = 0, g = amp;
        size_t j = At(start);
        for (size_t i = 0; i < n; ++i) {
            double env = g;
            if (i < na) env *= Smooth(static_cast<double>(i) / na);
            if (decay <= 0 && nr && i + nr > n) env *= Smooth(static_cast<double>(n - i) / nr);
            m_s[j] += static_cast<float>(env * y);
            const double nx = x * c - y * s;
            y = x * s + y * c;
            x = nx;
            g *= r;
            if (++j == m_s.size()) j = 0;
        }
    }

    // A partial that runs the whole loop with a whole number of cycles, so it meets itself at
    // the join; its level swells with whole-loop periods too.
    void Held(double f, double amp, double swellDepth, int swellCycles, double swellPhase) {
        const size_t n = m_s.size();
        const auto cycles = static_cast<long long>(std::lround(f * seconds()));
        const double w = kTau * static_cast<double>(cycles) / n, c = std::cos(w), s = std::sin(w);
        double x = 1, y = 0, a = 0;
        for (size_t i = 0; i < n; ++i) {
            // The phasor is set right from the exact phase now and then, and the slow swell
            // is worked out as often: both stay exact at the join.
            if (i % 4096 == 0) {
                const double ph = kTau * static_cast<double>((cycles * static_cast<long long>(i)) % static_cast<long long>(n)) / n;
                x = std::cos(ph), y = std::sin(ph);
            }
            if (i % 64 == 0) {
                const double t = static_cast<double>(i) / n;
                a = amp * (1 - swellDepth + swellDepth * (0.5 + 0.5 * std::sin(kTau * (swellCycles * t + swellPhase))));
            }
            m_s[i] += static_cast<float>(a * y);
            const double nx = x * c - y * s;
            y = x * s + y * c;
            x = nx;
        }
    }

private:
    std::vector<float> m_s;
};

// A plucked string: harmonics that fade faster the higher they are, as a zither's do.
void Pluck(Loop& loop, double t, double midi, double amp, double decay, double bright = 0.6) {
    const double f = Hz(midi);
    double a = amp;
    for (int h = 1; h <= 6; ++h, a *= bright)
        loop.Partial(t, f * h * (1 + 0.0004 * (h - 1)), a / h, 0.003, decay / std::pow(h, 0.8));
}

// A struck bronze bowl or bell: inharmonic partials, the low ones long, and a fundamental
// doubled a little sharp so the ring beats slowly.
void Bell(Loop& loop, double t, double midi, double amp, double decay) {
    const double f = Hz(midi);
    struct P {
        double ratio, amp, decay;
    };
    static const P kParts[] = {{1.0, 1.0, 1.0}, {1.003, 0.5, 0.9}, {2.0, 0.35, 0.6}, {2.76, 0.28, 0.45},
                               {4.07, 0.12, 0.3}, {5.40, 0.06, 0.2}};
    for (const P& p : kParts) loop.Partial(t, f * p.ratio, amp * p.amp, 0.004, decay * p.decay);
}

// A temple bell, deep and slow, with the hum tone an octave under the strike.
void BigBell(Loop& loop, double t, double midi, double amp) {
    const double f = Hz(midi);
    // Struck with a padded beam: the strike swells in over a few tens of milliseconds.
    loop.Partial(t, f * 0.5, amp * 0.6, 0.06, 7.0);
    loop.Partial(t, f, amp, 0.03, 5.0);
    loop.Partial(t, f * 1.004, amp * 0.5, 0.03, 4.5);
    loop.Partial(t, f * 1.19, amp * 0.3, 0.025, 3.0);  // the minor third of a bell
    loop.Partial(t, f * 1.5, amp * 0.2, 0.02, 2.2);
    loop.Partial(t, f * 2.0, amp * 0.25, 0.02, 1.8);
    loop.Partial(t, f * 2.52, amp * 0.08, 0.02, 0.9);
}

// The wooden fish: a hollow knock, a low body mode, a brighter shell and a short strike.
void WoodKnock(Loop& loop, double t, double amp, double pitch, Rng& rng) {
    loop.Partial(t, 520 * pitch, amp, 0.0008, 0.05);
    loop.Partial(t, 1210 * pitch, amp * 0.35, 0.0005, 0.02);
    loop.Partial(t, 260 * pitch, amp * 0.3, 0.001, 0.07);
    std::vector<float>& s = loop.samples();
    size_t j = loop.At(t);
    const size_t n = static_cast<size_t>(0.005 * kRate);
    double lp = 0;
    for (size_t i = 0; i < n; ++i) {
        lp += 0.35 * ((rng.Next() * 2 - 1) - lp);
        s[j] += static_cast<float>(amp * 0.5 * lp * (1 - static_cast<double>(i) / n));
        if (++j == s.size()) j = 0;
    }
}

// A held note of a soft pad: a few harmonics on two voices a breath apart in pitch.
void PadNote(Loop& loop, double t, double length, double midi, double amp) {
    const double f = Hz(midi);
    static const double kHarm[] = {1.0, 0.32, 0.12, 0.05};
    for (int h = 0; h < 4; ++h)
        for (double detune : {0.9985, 1.0015}) loop.Partial(t, f * (h + 1) * detune, amp * kHarm[h] * 0.5, 2.5, 0, length, 3.5);
}

// Noise through a slowly moving band-pass: running water. The filter runs twice around the
// loop and keeps only the second pass, so its state at the end is the state the start needs.
void Water(Loop& loop, double amp, uint32_t seed) {
    std::vector<float>& s = loop.samples();
    const size_t n = s.size();
    Rng rng(seed);
    std::vector<float> noise(n);
    for (float& v : noise) v = static_cast<float>(rng.Next() * 2 - 1);
    double y1 = 0, y2 = 0, z1 = 0, z2 = 0;
    double a1 = 0, a2 = 0, gain = 0, level = 0;
    const double hissA1 = 2 * 0.93 * std::cos(kTau * 2900 / kRate);
    for (size_t k = 0, i = 0; k < 2 * n; ++k, i = i + 1 == n ? 0 : i + 1) {
        if (i % 64 == 0) {
            const double p = static_cast<double>(i) / n;
            const double centre = 1300 + 450 * std::sin(kTau * (3 * p)) + 250 * std::sin(kTau * (11 * p + 0.3));
            const double r = 0.985, w = kTau * centre / kRate;
            a1 = 2 * r * std::cos(w), a2 = -r * r, gain = (1 - r);
            level = amp * (0.75 + 0.15 * std::sin(kTau * (5 * p)) + 0.1 * std::sin(kTau * (17 * p + 0.6)));
        }
        const double y = gain * noise[i] + a1 * y1 + a2 * y2;
        y2 = y1, y1 = y;
        // A second, wider band an octave up: the hiss on the surface.
        const double z = 0.6 * gain * noise[n - 1 - i] + hissA1 * z1 - 0.93 * 0.93 * z2;
        z2 = z1, z1 = z;
        if (k >= n) s[i] += static_cast<float>(level * (y * 6 + z * 0.5));
    }
}

// Little bubbles: a tone that glides up as it dies, here and there along the loop.
void Droplets(Loop& loop, double amp, double perSecond, uint32_t seed) {
    Rng rng(seed);
    std::vector<float>& s = loop.samples();
    const double length = loop.seconds();
    for (double t = rng.Range(0, 1 / perSecond); t < length; t += rng.Range(0.2, 2.0) / perSecond) {
        const double f0 = rng.Range(700, 1500), a = amp * rng.Range(0.4, 1.0), d = rng.Range(0.012, 0.03);
        size_t j = loop.At(t);
        double ph = 0;
        const size_t n = static_cast<size_t>(d * 6 * kRate);
        for (size_t i = 0; i < n; ++i) {
            const double u = static_cast<double>(i) / kRate;
            ph += kTau * f0 * (1 + u / d * 0.5) / kRate;
            s[j] += static_cast<float>(a * std::exp(-u / d) * std::min(1.0, u * 2000) * std::sin(ph));
            if (++j == s.size()) j = 0;
        }
    }
}

// Crickets far off: short bursts of a high tone in chirps of a few pulses; each cricket comes
// and goes with its own whole-loop swell.
void Crickets(Loop& loop, double amp, uint32_t seed) {
    Rng rng(seed);
    const double length = loop.seconds();
    struct Cricket {
        double freq, period, pulses, phase;
    };
    const Cricket crickets[] = {{4300, 1.1, 3, 0.0}, {4650, 1.37, 4, 0.35}, {3900, 0.93, 2, 0.7}};
    for (const Cricket& c : crickets) {
        for (double t = rng.Range(0, c.period); t < length; t += c.period * rng.Range(0.9, 1.1)) {
            const double swell = 0.5 + 0.5 * std::sin(kTau * (2 * t / length + c.phase));
            if (swell < 0.25) continue;
            for (int p = 0; p < c.pulses; ++p)
                loop.Partial(t + p * 0.045, c.freq * rng.Range(0.997, 1.003), amp * swell, 0.006, 0.008);
        }
    }
}

// Holds every sample under the ceiling: the gain each sample needs, ramped down 5 ms ahead of a
// peak and back up over 100 ms after it. The ramps run around the loop, so the gain at the end
// meets the gain at the start.
void Limit(std::vector<float>& s, float ceiling) {
    const size_t n = s.size();
    std::vector<float> gain(n);
    for (size_t i = 0; i < n; ++i) gain[i] = std::fabs(s[i]) > ceiling ? ceiling / std::fabs(s[i]) : 1.f;
    const float release = 1.f / (0.1f * kRate), attack = 1.f / (0.005f * kRate);
    for (int pass = 0; pass < 2; ++pass) {
        gain[0] = std::min(gain[0], gain[n - 1] + release);
        for (size_t i = 1; i < n; ++i) gain[i] = std::min(gain[i], gain[i - 1] + release);
    }
    for (int pass = 0; pass < 2; ++pass) {
        gain[n - 1] = std::min(gain[n - 1], gain[0] + attack);
        for (size_t i = n - 1; i-- > 0;) gain[i] = std::min(gain[i], gain[i + 1] + attack);
    }
    for (size_t i = 0; i < n; ++i) s[i] *= gain[i];
}

// Takes out any offset, then brings the track to the music loudness: gain towards the target,
// limit, measure again; the limiter takes a little off, so a few rounds settle.
std::vector<float> Level(Loop& loop) {
    std::vector<float> dry = loop.samples();
    double mean = 0;
    for (float v : dry) mean += v;
    mean /= static_cast<double>(dry.size());
    for (float& v : dry) v = static_cast<float>(v - mean);
    std::vector<float> out(dry.size());
    double gain = 1;
    for (int round = 0; round < 6; ++round) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(dry[i] * gain);
        Limit(out, std::pow(10.f, kCeilingDbfs / 20.f));
        const double lufs = kw::Loudness::Integrated(out.data(), out.size(), kRate);
        if (!std::isfinite(lufs) || std::fabs(lufs - kMusicLufs) < 0.05) break;
        gain *= std::pow(10.0, (kMusicLufs - lufs) / 20.0);
    }
    return out;
}

struct Note {
    double beat;
    int midi;
};

// --- Temple: A minor pentatonic at 60 beats a minute, 24 bars of four. A drone on A and E,
// a deep bell every few bars, the wooden fish keeping time, small bowls singing phrases.
std::vector<float> Temple() {
    constexpr double kBeat = 1.0;
    constexpr int kBars = 24;
    Loop loop(kBars * 4 * kBeat);
    Rng rng(0x7E3B1Eu);
    auto touch = [&rng](double t) { return t + rng.Range(-0.015, 0.015); };

    loop.Held(Hz(33), 0.03, 0.3, 2, 0.75);  // A1, lowest at the start and the middle
    loop.Held(Hz(33) * 2, 0.02, 0.4, 3, 0.1);
    loop.Held(Hz(40), 0.018, 0.5, 1, 0.5);  // E2 comes in over the middle
    loop.Held(Hz(45), 0.01, 0.5, 4, 0.0);

    // The deep bell opens each section; the one at the end rings over the join.
    const struct {
        int bar, midi;
        double beat, amp;
    } bells[] = {{0, 45, 0, 0.2}, {4, 45, 2, 0.14}, {8, 40, 0, 0.2}, {12, 45, 0, 0.18}, {13, 52, 3, 0.08},
                 {17, 43, 0, 0.2}, {20, 45, 2, 0.15}, {23, 40, 0, 0.1}};
    for (const auto& b : bells) BigBell(loop, (b.bar * 4 + b.beat) * kBeat, b.midi, b.amp * 0.45);

    // The wooden fish: none in the opening, two knocks a bar, then every beat, then slowing.
    for (int bar = 3; bar < 22; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const bool play = bar < 8 ? beat == 0 || beat == 2 : bar < 18 ? true : bar < 20 ? beat % 2 == 0 : beat == 0;
            if (!play || (bar == 3 && beat < 2)) continue;
            const double accent = beat == 0 ? 1.0 : 0.7;
            const double amp = (bar < 5 ? 0.05 + 0.02 * (bar - 3) : bar >= 20 ? 0.06 : 0.09) * accent;
            WoodKnock(loop, touch((bar * 4 + beat) * kBeat), amp * rng.Range(0.9, 1.05), beat == 0 ? 1.0 : 1.12, rng);
        }
    }

    // Bowl phrases: a question and its answer, then both again higher and varied.
    const Note a1[] = {{0, 76}, {3, 74}, {4, 72}, {8, 69}, {11, 72}, {12, 74}};
    const Note a2[] = {{0, 76}, {3, 79}, {4, 76}, {8, 74}, {10, 72}, {12, 69}};
    const Note b1[] = {{0, 81}, {2, 79}, {4, 76}, {7, 74}, {8, 76}, {12, 79}};
    const Note b2[] = {{0, 76}, {2, 74}, {4, 72}, {6, 74}, {8, 69}, {12, 64}};
    const Note coda[] = {{0, 69}, {6, 76}};
    auto phrase = [&](const Note* notes, size_t count, int bar, double amp) {
        for (size_t i = 0; i < count; ++i)
            Bell(loop, touch(bar * 4 * kBeat + notes[i].beat * kBeat), notes[i].midi, amp * rng.Range(0.85, 1.0), 2.6);
    };
    phrase(a1, std::size(a1), 4, 0.11);
    phrase(a2, std::size(a2), 8, 0.11);
    phrase(b1, std::size(b1), 12, 0.12);
    phrase(b2, std::size(b2), 16, 0.11);
    phrase(coda, std::size(coda), 21, 0.08);
    Bell(loop, 2 * 4 * kBeat + 2, 81, 0.06, 3.0);  // one far bowl in the opening
    return Level(loop);
}

// --- River: D major pentatonic at 80 beats a minute, 32 bars of four. Plucked arpeggios in
// eighths over a bass, a zither melody in the middle sections, running water and bubbles.
std::vector<float> River() {
    constexpr double kBeat = 0.75;
    constexpr int kBars = 32;
    Loop loop(kBars * 4 * kBeat);
    Rng rng(0x21BE5u);
    auto touch = [&rng](double t) { return t + rng.Range(-0.008, 0.008); };

    struct Chord {
        int bass, tones[5];
    };
    const Chord D{38, {50, 57, 64, 66, 69}}, Bm{35, {47, 54, 62, 64, 66}}, Em{40, {52, 59, 62, 64, 69}},
        A{33, {45, 52, 59, 64, 66}};
    // Two bars a chord; the end falls back through B minor and A to the D of the start.
    const Chord* chords[16] = {&D, &Bm, &D, &Bm, &Em, &A, &D, &Bm, &Em, &A, &Bm, &Em, &A, &D, &Bm, &A};
    const int up[8] = {0, 1, 2, 3, 4, 3, 2, 1}, wave[8] = {0, 2, 1, 3, 2, 4, 3, 1}, broken[8] = {0, 2, 4, 2, 1, 3, 4, 3};

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = *chords[bar / 2];
        const bool edge = bar < 4 || bar >= 28;  // the opening and the end: quarters, softer
        const int* pattern = bar < 12 ? up : bar < 20 ? wave : bar < 28 ? broken : up;
        const double swell = edge ? 0.6 : 0.8 + 0.2 * std::sin(kTau * (bar - 4) / 24.0);
        for (int step = 0; step < 8; ++step) {
            if (edge && step % 2) continue;
            const double t = (bar * 4 + step * 0.5) * kBeat;
            const double accent = step == 0 ? 1.0 : step % 2 ? 0.7 : 0.85;
            Pluck(loop, touch(t), c.tones[pattern[step]], 0.08 * swell * accent * rng.Range(0.9, 1.0), 0.9, 0.55);
        }
        if (bar >= 2) Pluck(loop, touch(bar * 4 * kBeat), c.bass, 0.14 * (edge ? 0.7 : 1.0), 1.6, 0.4);
        if (bar >= 4 && bar < 28 && bar % 2) Pluck(loop, touch((bar * 4 + 2) * kBeat), c.bass + 7, 0.08, 1.2, 0.4);
    }

    // The melody over bars 12 to 19 and its answer over bars 20 to 27, in beats from its start.
    const Note call[] = {{0, 74},  {1.5, 76}, {2, 78},  {4, 76},  {6, 74},    {8, 71},  {9.5, 74},
                         {10, 76}, {12, 69},  {16, 78}, {17.5, 81}, {18, 83}, {20, 81}, {22, 78},
                         {24, 76}, {25.5, 78}, {26, 76}, {28, 74}};
    const Note answer[] = {{0, 81},  {2, 78},  {3, 76},    {4, 78},  {6, 74},  {8, 76},  {10, 71},
                           {12, 74}, {16, 69}, {17.5, 71}, {18, 74}, {20, 76}, {22, 78}, {24, 76},
                           {26, 74}, {28, 69}};
    for (const Note& n : call) Pluck(loop, touch((48 + n.beat) * kBeat), n.midi, 0.13 * rng.Range(0.85, 1.0), 1.3, 0.65);
    for (const Note& n : answer) Pluck(loop, touch((80 + n.beat) * kBeat), n.midi, 0.13 * rng.Range(0.85, 1.0), 1.3, 0.65);

    Water(loop, 0.05, 0xA7E2u);
    Droplets(loop, 0.02, 1.2, 0xD209u);
    return Level(loop);
}

// --- Night: F major pentatonic at 50 beats a minute, 20 bars of four. A low pad changing every
// two bars, a few soft high notes, and crickets far off.
std::vector<float> Night() {
    constexpr double kBeat = 1.2;
    constexpr int kBars = 20;
    Loop loop(kBars * 4 * kBeat);
    Rng rng(0x0416u);

    const int F[] = {41, 48, 55, 57}, Dm[] = {38, 45, 53, 60}, Gs[] = {43, 50, 55, 60}, Cs[] = {36, 43, 50, 57};
    const int* chords[10] = {F, Dm, Gs, F, Dm, Cs, F, Gs, Dm, Cs};
    const double chordLength = 8 * kBeat;
    for (int i = 0; i < 10; ++i)
        for (int v = 0; v < 4; ++v)
            PadNote(loop, i * chordLength - 1.0, chordLength + 2.5, chords[i][v], (v == 0 ? 0.05 : 0.035) * (v == 3 ? 0.7 : 1.0));

    // Sparse notes: none over the first bars, a few in the middle register, a short climb
    // higher, then two last ones and the pad alone again.
    const Note notes[] = {{16, 72},   {19, 69},   {22, 67},   {28, 72},   {30, 74},   {36, 69},
                          {40, 77},   {42, 76},   {43.5, 74}, {46, 72},   {48, 81},   {51, 79},
                          {52, 77},   {56, 74},   {58, 76},   {60, 72},   {64, 69},   {70, 65}};
    for (const Note& n : notes) {
        const double t = n.beat * kBeat + rng.Range(-0.02, 0.02);
        const double amp = 0.045 * rng.Range(0.8, 1.0);
        loop.Partial(t, Hz(n.midi), amp, 0.01, 2.2);
        loop.Partial(t, Hz(n.midi) * 2, amp * 0.15, 0.01, 0.8);
        loop.Partial(t, Hz(n.midi) * 3.01, amp * 0.05, 0.01, 0.4);
    }

    Crickets(loop, 0.006, 0xC41Cu);
    return Level(loop);
}

}  // namespace

void BuildMusic(FileSet& files) {
    files["Audio/Music/temple.wav"] = EncodeWav(Temple(), kRate);
    files["Audio/Music/river.wav"] = EncodeWav(River(), kRate);
    files["Audio/Music/night.wav"] = EncodeWav(Night(), kRate);
}

}  // namespace artgen
