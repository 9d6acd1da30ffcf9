/*
 * Encodes an Image as a PNG in memory: 8-bit straight-alpha rows are filtered, packed into one
 * zlib stream and wrapped in checksummed chunks, in the order the format requires.
 */
#include "tools/artgen/Png.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace artgen {
namespace {

// Most significant byte first: 768 goes out as 00 00 03 00.
void Be32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so these two are joined first.
    const std::string body = std::string(type, 4) + data;
    out += body;
    Be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string EncodePng(const Image& image) {
    const int w = image.width(), h = image.height();
    const std::vector<uint8_t> px = image.ToRgba8();
    // Each row is filtered with "up" (type 2) on rows below the first: gradients compress far better.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(h) * (w * 4 + 1));
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px.data() + static_cast<size_t>(y) * w * 4;
        if (y == 0) {
            raw.push_back(0);
            raw.insert(raw.end(), row, row + w * 4);
        } else {
            raw.push_back(2);
            const uint8_t* prev = row - w * 4;
            // The difference wraps modulo 256 and the reader adds it back: 3 below 250 is stored
            // as 9.
            for (int i = 0; i < w * 4; ++i) raw.push_back(static_cast<uint8_t>(row[i] - prev[i]));
        }
    }
    // Worst-case size; compress2 overwrites it with the real length, to which z is then cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string z(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(z.data()), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        throw std::runtime_error("zlib failed to compress an image");
    z.resize(size);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    Be32(ihdr, static_cast<uint32_t>(w));
    Be32(ihdr, static_cast<uint32_t>(h));
    // The explicit length keeps the zero bytes, which would otherwise end the string early.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no interlace
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", "");
    return out;
}

}  // namespace artgen
