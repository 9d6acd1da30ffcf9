/*
 * Measures mono samples by filtering them, squaring the result and averaging it over overlapping
 * blocks. Integrated() and MomentaryMax() share that path through BlockPowers() and differ in how
 * they combine the blocks, while PeakDbfs() reads the raw samples. Averages and comparisons are
 * made on linear power, and Lufs() converts to the logarithmic scale.
 */
#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kw {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A second-order filter whose coefficients are already divided by a0. z1 and z2 carry its memory
// between samples, so one instance must see one signal, in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages (a high shelf for the head, a high pass below 38 Hz), derived for
// any sample rate from their analogue prototypes rather than the 48 kHz table.
std::vector<double> KWeightedSquares(const float* s, size_t n, int rate) {
    const double fs = rate;
    double K = std::tan(kPi * 1681.974450955533 / fs);
    const double Q = 0.7071752369554196;
    const double Vh = std::pow(10.0, 3.999843853973347 / 20.0), Vb = std::pow(Vh, 0.4996667741545416);
    double a0 = 1 + K / Q + K * K;
    Biquad shelf{(Vh + Vb * K / Q + K * K) / a0, 2 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0,
                 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
    // K and a0 are reused for the second stage, so the shelf must be built before this line.
    K = std::tan(kPi * 38.13547087602444 / fs);
    const double Qh = 0.5003270373238773;
    a0 = 1 + K / Qh + K * K;
    Biquad highPass{1, -2, 1, 2 * (K * K - 1) / a0, (1 - K / Qh + K * K) / a0};
    std::vector<double> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double y = highPass.Run(shelf.Run(s[i]));
        out[i] = y * y;
    }
    return out;
}

// Mean square of each 400 ms block, stepped by 100 ms.
std::vector<double> BlockPowers(const float* s, size_t n, int rate) {
    std::vector<double> powers;
    if (rate <= 0) return powers;
    const std::vector<double> sq = KWeightedSquares(s, n, rate);
    const size_t block = static_cast<size_t>(0.4 * rate), step = static_cast<size_t>(0.1 * rate);
    if (block == 0 || n == 0) return powers;
    // A clip shorter than a block is heard as one block with silence after it.
    const size_t len = std::max(n, block);
    // Running sums make each block's mean one subtraction, however much the blocks overlap.
    std::vector<double> prefix(len + 1, 0.0);
    for (size_t i = 0; i < len; ++i) prefix[i + 1] = prefix[i] + (i < n ? sq[i] : 0.0);
    // One second at 48000 Hz has blocks of 19200 samples every 4800, starting at 0 to 28800, so 7
    // powers. Samples after the last full block are not measured.
    for (size_t at = 0; at + block <= len; at += step) powers.push_back((prefix[at + block] - prefix[at]) / block);
    return powers;
}

double Lufs(double power) {
    // Silence becomes minus infinity, which fails any finite gate in Integrated().
    return power > 0 ? -0.691 + 10 * std::log10(power) : -std::numeric_limits<double>::infinity();
}

}  // namespace

double Loudness::Integrated(const float* samples, size_t count, int rate) {
    const std::vector<double> powers = BlockPowers(samples, count, rate);
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t kept = 0;
        for (double p : powers)
            if (Lufs(p) > gate) sum += p, ++kept;
        return kept ? sum / kept : 0.0;
    };
    const double absolute = gatedMean(-70);
    if (absolute <= 0) return -std::numeric_limits<double>::infinity();
    // The second gate lies 10 below the mean of the blocks that passed the first. With half the
    // blocks at power 0.01 (-20.7) and half at 0.0001 (-40.7), the first mean is about -23.7 and
    // the gate -33.7, so the quiet half drops out and the result is -20.7. The loudest block is at
    // least the mean, so something is always kept.
    return Lufs(gatedMean(Lufs(absolute) - 10));
}

double Loudness::MomentaryMax(const float* samples, size_t count, int rate) {
    const std::vector<double> powers = BlockPowers(samples, count, rate);
    double best = 0;
    // Comparing powers gives the same winner as comparing levels, with one logarithm at the end.
    for (double p : powers) best = std::max(best, p);
    return Lufs(best);
}

double Loudness::PeakDbfs(const float* samples, size_t count) {
    float peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
    // A peak of 0.5 gives about -6.02.
    return peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

}  // namespace kw
