#pragma once
#include <cstddef>

namespace kw {

// Loudness of mono PCM as broadcast meters measure it: K-weighted, in 400 ms blocks with 75 %
// overlap, gated at -70 LUFS and 10 LU below the ungated level. The art tool levels its music
// with it and the tests check the shipped clips with the same meter.
class Loudness {
public:
    // Integrated loudness in LUFS; -inf for silence. A clip shorter than a block
    // counts as one block padded with silence.
    static double Integrated(const float* samples, size_t count, int rate);
    // The loudest 400 ms block in LUFS (momentary maximum): how loud a short effect sounds.
    static double MomentaryMax(const float* samples, size_t count, int rate);
    // Largest absolute sample, in dBFS (0 = full scale).
    static double PeakDbfs(const float* samples, size_t count);
};

}  // namespace kw
