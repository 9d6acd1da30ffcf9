/*
 * Checks MD5 digests of text converted to GB2312, the colon-separated fingerprint form, and the
 * signature lookup on desktop. The digest tests are plain functions of their input; only the
 * signature test needs the engine fixture, for its log, objects and frames.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/util/GetMD5.h"
#include "src/util/Md5Utils.h"
#include "tests/support/EngineTest.h"

namespace {
using kindwater::GetMD5;
using kindwater::Md5Utils;

TEST(Md5Utils, DigestsOfTheGb2312Bytes) {
    struct Case {
        const char* text;
        const char* md5;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"中文", "bcce109775e8e1972e9f5fcda3e12895"},  // GB2312 bytes D6 D0 CE C4, not the UTF-8 ones
        {"a€b", "0166d849f21a9d699d896ea2a79a375f"},   // outside GB2312: "a?b"
    };
    for (const auto& c : cases) EXPECT_EQ(Md5Utils::MD5Encrypt(c.text), c.md5) << c.text;
    // The conversion is checked apart from the digest, so a failure shows which step broke.
    EXPECT_EQ(Md5Utils::ToGb2312("中文"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(Md5Utils::ToGb2312("x\xFFy"), "x?y") << "invalid UTF-8 becomes '?'";
}

TEST(GetMD5, HashAndFingerprintForm) {
    EXPECT_EQ(GetMD5::GetMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    const std::string fp = GetMD5::FormatFingerprint(GetMD5::GetMD5Hash("certificate"));
    // 16 bytes give 32 hex digits and 15 colons between them, 47 in all.
    ASSERT_EQ(fp.size(), 47u);
    for (size_t i = 0; i < fp.size(); ++i) {
        // Every third character, from index 2, is a colon; the rest must be digits or uppercase
        // hex.
        if (i % 3 == 2) EXPECT_EQ(fp[i], ':') << i;
        else EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(fp[i])) && !std::islower(fp[i])) << i;
    }
}

class GetMD5Component : public kwtest::EngineTest {};

TEST_F(GetMD5Component, DesktopHasNoSigningCertificate) {
    EXPECT_FALSE(GetMD5::GetSignatureMD5Hash());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "no signing certificate"));
    kw::GameObject::Create("Md5")->AddComponent<GetMD5>();
    // The component's warning is looked for only after a frame has run.
    Frames(1);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "null"));
}

}  // namespace
