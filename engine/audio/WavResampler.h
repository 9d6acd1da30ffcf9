#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kw {

// Converts a 16-bit PCM WAV file to interleaved 16-bit frames for the device, by four-point
// (Catmull-Rom) interpolation. SDL's own converter takes about 100 ms for a minute and a half
// of music at another rate, a stall each time a track first plays; this takes a few.
class WavResampler {
public:
    // Frames at `rate` with `channels` (1 or 2) from a file of 1 or 2 channels, the output
    // length in proportion to the rates. The interpolation reads past the end from the start,
    // so a loop stays seamless. False (out untouched) when the file is not such a WAV.
    static bool ToS16(const std::string& wav, int rate, int channels, std::vector<int16_t>& out);
};

}  // namespace kw
