/*
 * Converts a 16-bit PCM WAV held in memory to interleaved 16-bit samples at another rate and
 * channel count. It walks the chunks to find the format and the data, widens the samples to floats
 * with wrapped neighbours at both ends, then interpolates each output frame from four input
 * frames. Input it does not handle returns false, which lets the caller try another decoder.
 */
#include "engine/audio/WavResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kw {
namespace {

// Reads a little-endian number of up to 4 bytes; the caller must have checked the bounds. The cast
// to unsigned char keeps bytes from 0x80 up from being sign-extended.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

}  // namespace

bool WavResampler::ToS16(const std::string& b, int rate, int channels, std::vector<int16_t>& out) {
    if (rate <= 0 || channels < 1 || channels > 2) return false;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    int inChannels = 0, inRate = 0, bits = 0, format = 0;
    size_t data = 0, dataBytes = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le(b, at + 4, 4);
        const size_t body = at + 8, avail = b.size() - body;
        if (b.compare(at, 4, "fmt ") == 0 && size >= 16 && avail >= 16) {
            format = static_cast<int>(Le(b, body, 2));
            inChannels = static_cast<int>(Le(b, body + 2, 2));
            inRate = static_cast<int>(Le(b, body + 4, 4));
            bits = static_cast<int>(Le(b, body + 14, 2));
        } else if (b.compare(at, 4, "data") == 0) {
            data = body;
            // A declared size beyond the end of the file is cut to the bytes present.
            dataBytes = std::min<size_t>(size, avail);
            break;
        }
        // Chunks are padded to an even size: one at 20 with 5 bytes of body is followed by the
        // next at 34.
        at = body + size + (size & 1);
    }
    // The walk ends at the data chunk, so a format chunk placed after it is not seen and the file
    // is refused.
    if (format != 1 || bits != 16 || inChannels < 1 || inChannels > 2 || inRate <= 0 || !data) return false;
    const size_t inFrames = dataBytes / (2 * static_cast<size_t>(inChannels));
    if (inFrames == 0) return false;
    // One frame before the start (the last) and three after the end (the first ones), so the
    // loop below reads neighbours without wrapping.
    const auto ic = static_cast<size_t>(inChannels);
    std::vector<float> in((inFrames + 4) * ic);
    const auto* pcm = reinterpret_cast<const unsigned char*>(b.data() + data);
    auto read = [pcm](size_t i) { return static_cast<float>(static_cast<int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8)); };
    for (size_t i = 0; i < inFrames * ic; ++i) in[ic + i] = read(i);
    for (size_t ch = 0; ch < ic; ++ch) {
        in[ch] = in[inFrames * ic + ch];
        // The modulo repeats frames when the clip has fewer than three.
        for (size_t k = 0; k < 3; ++k) in[(inFrames + 1 + k) * ic + ch] = in[(1 + k % inFrames) * ic + ch];
    }
    // A very short clip can round to 0 frames. The result is then true with an empty out, so
    // callers must check for that.
    const size_t outFrames = static_cast<size_t>(std::llround(static_cast<double>(inFrames) * rate / inRate));
    const auto oc = static_cast<size_t>(channels);
    out.resize(outFrames * oc);
    // The read position in 32.32 fixed point: exact enough over any clip, and cheap.
    const uint64_t step = (static_cast<uint64_t>(inRate) << 32) / static_cast<uint64_t>(rate);
    uint64_t pos = 0;
    for (size_t f = 0; f < outFrames; ++f, pos += step) {
        // From 22050 to 44100 Hz the step is half a frame, so output frame 3 reads at 1.5: i is 1
        // and t is 0.5.
        const auto i = static_cast<size_t>(pos >> 32);
        const float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.f / 4294967296.f);
        const float* p = &in[i * ic];  // p[0] is the frame before i
        float mixed[2] = {0, 0};
        for (size_t ch = 0; ch < ic; ++ch) {
            const float p0 = p[ch], p1 = p[ic + ch], p2 = p[2 * ic + ch], p3 = p[3 * ic + ch];
            // A Catmull-Rom cubic between p1 and p2. At t = 0 it returns p1 exactly, so equal
            // rates leave the samples unchanged; for 0, 0, 100, 100 at t = 0.5 it gives 50.
            mixed[ch] = p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
        }
        if (ic == 1) mixed[1] = mixed[0];
        else if (oc == 1) mixed[0] = 0.5f * (mixed[0] + mixed[1]);
        for (size_t ch = 0; ch < oc; ++ch) {
            // The curve can overshoot its inputs: 0, 100, 100, 0 at t = 0.5 gives 112.5. Without
            // the clamp a loud peak would not fit in 16 bits.
            const float v = std::clamp(mixed[ch], -32768.f, 32767.f);
            // The cast truncates towards zero, so half a step away from zero is added first to
            // round to nearest.
            out[f * oc + ch] = static_cast<int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
        }
    }
    return true;
}

}  // namespace kw
