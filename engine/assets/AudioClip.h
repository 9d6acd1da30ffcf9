#pragma once
#include <string>

#include "engine/assets/Asset.h"

namespace kw {

// A sound file (.wav, .ogg) kept as shipped; the audio backend decodes it. The format fields
// come from the file header (0 when the header cannot be read).
class AudioClip : public Asset {
public:
    enum class Format { Unknown, Wav, Ogg };
    AudioClip(std::string name, Format format, std::string bytes);

    Format format() const { return m_format; }
    const std::string& bytes() const { return m_bytes; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // Sample frames; 0 when unknown (Ogg files are not scanned to the end).
    long samples() const { return m_samples; }
    // Seconds; 0 when unknown.
    float length() const { return m_frequency > 0 ? static_cast<float>(m_samples) / m_frequency : 0.f; }

private:
    void ReadWavHeader();
    void ReadOggHeader();

    Format m_format;
    std::string m_bytes;
    int m_channels = 0;
    int m_frequency = 0;
    long m_samples = 0;
};

}  // namespace kw
