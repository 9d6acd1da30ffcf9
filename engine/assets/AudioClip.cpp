/*
 * Reads channels, rate and, for WAV, length from a sound file's header without decoding any audio.
 * The constructor picks the reader by format, and fields that a reader does not reach stay 0.
 */
#include "engine/assets/AudioClip.h"

#include <cstdint>

namespace kw {
namespace {
// Little-endian: 44 AC 00 00 gives 44100. Nothing is checked here, so the caller must make sure
// that n bytes exist at that offset, with n at most 4.
uint32_t Le(const std::string& b, size_t at, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}
}  // namespace

AudioClip::AudioClip(std::string name, Format format, std::string bytes)
    : Asset(std::move(name)), m_format(format), m_bytes(std::move(bytes)) {
    if (m_format == Format::Wav) ReadWavHeader();
    if (m_format == Format::Ogg) ReadOggHeader();
}

void AudioClip::ReadWavHeader() {
    const auto& b = m_bytes;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return;
    int bytesPerFrame = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        if (b.compare(at, 4, "fmt ") == 0 && size >= 16 && body + 16 <= b.size()) {
            m_channels = static_cast<int>(Le(b, body + 2, 2));
            m_frequency = static_cast<int>(Le(b, body + 4, 4));
            // Bytes for one sample of every channel: 4 for 16-bit stereo, so 400 data bytes make
            // 100 frames.
            bytesPerFrame = static_cast<int>(Le(b, body + 12, 2));
        } else if (b.compare(at, 4, "data") == 0) {
            const size_t avail = b.size() > body ? b.size() - body : 0;
            // A cut-off file counts just the bytes that are present.
            const size_t dataSize = size < avail ? size : avail;
            // Without an earlier "fmt " chunk the frame size is 0 and the length stays unknown.
            if (bytesPerFrame > 0) m_samples = static_cast<long>(dataSize / bytesPerFrame);
            return;
        }
        if (size > b.size()) return;  // a chunk that claims more than the file holds
        // Chunks are padded to an even size: a body of 5 bytes advances by 6.
        at = body + size + (size & 1);
    }
}

void AudioClip::ReadOggHeader() {
    // The first page carries the Vorbis identification header: "\x01vorbis", version, channels, rate.
    const auto& b = m_bytes;
    if (b.size() < 28 || b.compare(0, 4, "OggS") != 0) return;
    const size_t segments = static_cast<unsigned char>(b[26]);
    // The 27-byte page header is followed by one length byte per segment; with one segment the
    // packet starts at 28.
    const size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || b.compare(packet + 1, 6, "vorbis") != 0) return;
    m_channels = static_cast<unsigned char>(b[packet + 11]);
    m_frequency = static_cast<int>(Le(b, packet + 12, 4));
}

}  // namespace kw
