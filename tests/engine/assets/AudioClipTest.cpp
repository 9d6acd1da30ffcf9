#include "engine/assets/AudioClip.h"

#include <gtest/gtest.h>

namespace {

// Headers that lie about their sizes must not be read past the end of the file.
TEST(AudioClipTest, ReadsHeadersAndSurvivesDamagedOnes) {
    std::string wav("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0data\xff\xff\xff\x7f", 44);
    wav += std::string(400, '\0');
    kw::AudioClip clip("c", kw::AudioClip::Format::Wav, wav);
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.frequency(), 44100);
    EXPECT_EQ(clip.samples(), 100);  // only the bytes present count

    for (std::string bad : {std::string(), std::string("RIFF"), std::string("RIFF\0\0\0\0WAVEfmt \xff\xff\xff\xff", 20)}) {
        kw::AudioClip damaged("d", kw::AudioClip::Format::Wav, bad);
        EXPECT_EQ(damaged.frequency(), 0);
        EXPECT_EQ(damaged.length(), 0.f);
    }

    std::string ogg("OggS\0\x02\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\x1e\x01vorbis\0\0\0\0\x01\x22\x56\0\0", 43);
    ogg += std::string(16, '\0');
    kw::AudioClip vorbis("o", kw::AudioClip::Format::Ogg, ogg);
    EXPECT_EQ(vorbis.channels(), 1);
    EXPECT_EQ(vorbis.frequency(), 22050);
}

}  // namespace
