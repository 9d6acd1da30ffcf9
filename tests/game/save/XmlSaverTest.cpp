/*
 * Checks the save codec in both directions: plain bytes become encrypted Base64 text, the text
 * decodes back, and the same form is written to a file and read again. The fixed expected texts
 * tie the format to output made outside the codec, so a change of padding or encoding shows up
 * even when both directions still agree. A refusal is judged by an empty result together with a
 * line in the captured log. The key tests change the process environment and the engine's data
 * path, which outlive a test, so they unset or restore them before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "src/save/SaveSettings.h"
#include "src/save/XmlSaver.h"
#include "tests/support/EngineTest.h"

namespace {
using kindwater::SaveSettings;
using kindwater::XmlSaver;

// The byte form picks the byte overload of Encrypt, while a plain string_view picks the text
// overload.
XmlSaver::Bytes B(std::string_view s) { return XmlSaver::StringToUTF8ByteArray(s); }

class XmlSaverTest : public kwtest::EngineTest {};

// Made with: printf ... | openssl enc -aes-256-ecb -K <default key as hex> | base64 -w0
TEST_F(XmlSaverTest, MatchesOpensslAes256EcbWithPkcs7AndBase64) {
    const XmlSaver codec(SaveSettings::DefaultKey());
    struct Case {
        std::string plain;
        const char* text;
    };
    // PKCS#7 adds 1 to 16 bytes: 0 bytes grow to 16, 16 to 32, and the last case's 8 to 16. In
    // Base64 that makes 24, 44 and 24 characters.
    const Case cases[] = {
        {"", "ua/5fWUUvfmjC+Bl493/Ew=="},  // an empty record is one block of padding
        {"0123456789abcdef", "LpyXQVH3sXSGw4fZcrLvhLmv+X1lFL35owvgZePd/xM="},  // a full block gains one more
        {"\x32\x06\x08\x01\x10\xa0\x9c\x01", "2ikbl3UR9BnJ2qmRXJu7zg=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codec.Encrypt(B(c.plain)), c.text) << c.plain;
        const auto back = codec.DecryptBytes(c.text);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, B(c.plain));
    }
}

TEST_F(XmlSaverTest, TextFormsUseTheSameFormat) {
    const XmlSaver codec(SaveSettings::DefaultKey());
    EXPECT_EQ(codec.Encrypt(std::string_view("0123456789abcdef")), "LpyXQVH3sXSGw4fZcrLvhLmv+X1lFL35owvgZePd/xM=");
    EXPECT_EQ(codec.Decrypt(codec.Encrypt(std::string_view("功德 merit"))), "功德 merit");
}

TEST_F(XmlSaverTest, UndecodableTextIsRefusedWithAReason) {
    const XmlSaver codec(SaveSettings::DefaultKey());
    // Also 32 bytes long, so the codec accepts it and the two differ in the key's value alone.
    const XmlSaver other("0123456789abcdef0123456789abcdef");
    const std::string good = codec.Encrypt(B("some record bytes"));
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    // The second text has 23 characters, not a multiple of four. The half block decodes to 8 bytes
    // of the 16 needed. Empty text decodes to zero bytes, which is refused too, because even an
    // empty record encrypts to one block.
    const Case cases[] = {
        {"not base64", "@@@@", "not standard Base64"},
        {"bad length", "ua/5fWUUvfmjC+Bl493/Ew=", "not standard Base64"},
        {"padding inside", "ua/5fWUU=fmjC+Bl493/Ew==", "not standard Base64"},
        {"half a block", "AAAAAAAAAAA=", "whole number of AES blocks"},
        {"empty", "", "whole number of AES blocks"},
        {"wrong key", other.Encrypt(B("some record bytes")), "wrong key or padding"},
    };
    for (const auto& c : cases) {
        // Several cases expect the same message, so a line left from the case before would hide a
        // missing one.
        log().Clear();
        EXPECT_FALSE(codec.DecryptBytes(c.text)) << c.name;
        EXPECT_TRUE(log().Contains(kw::LogLevel::Error, c.logged)) << c.name;
    }
    EXPECT_TRUE(codec.DecryptBytes(good));
    EXPECT_TRUE(codec.DecryptBytes(good + "\n")) << "a trailing line break from an editor is tolerated";
}

TEST_F(XmlSaverTest, FileHoldsOnlyBase64WithoutLineBreakAndReadsBack) {
    const XmlSaver codec(SaveSettings::DefaultKey());
    const std::string path = dataDir() + "/record.dat";
    const auto plain = B(std::string(40, 'x'));
    ASSERT_TRUE(codec.CreateXML(path, plain));
    ASSERT_TRUE(XmlSaver::HasFile(path));
    const auto text = codec.LoadXML(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, std::string(40, 'x'));

    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    std::string raw(4096, '\0');
    raw.resize(std::fread(raw.data(), 1, raw.size(), f));
    std::fclose(f);
    EXPECT_EQ(raw.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    const auto cipher = XmlSaver::Base64Decode(raw);
    ASSERT_TRUE(cipher);
    // 40 bytes plus 8 of padding make three blocks of 16.
    EXPECT_EQ(cipher->size(), 48u);
    EXPECT_FALSE(codec.LoadXmlBytes(dataDir() + "/missing.dat"));
}

TEST_F(XmlSaverTest, KeyComesFromTheSettingOrTheEnvironmentAndIsNeverLogged) {
    ::unsetenv("KINDWATER_SAVE_KEY");
    EXPECT_EQ(SaveSettings::Key(), SaveSettings::DefaultKey());

    const std::string key = "abcdefghijklmnopqrstuvwxyz012345";
    ::setenv("KINDWATER_SAVE_KEY", key.c_str(), 1);
    EXPECT_EQ(SaveSettings::Key(), key);
    // Equal input under an equal key gives equal text in this mode, so comparing the texts
    // compares the keys.
    EXPECT_EQ(XmlSaver().Encrypt(B("x")), XmlSaver(key).Encrypt(B("x")));

    log().Clear();
    ::setenv("KINDWATER_SAVE_KEY", "too-short-secret", 1);
    // The value has 16 characters where 32 are needed, so it is dropped as a whole and the default
    // is used.
    EXPECT_EQ(SaveSettings::Key(), SaveSettings::DefaultKey());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "KINDWATER_SAVE_KEY"));
    ::unsetenv("KINDWATER_SAVE_KEY");

    for (const auto& e : log().entries()) {
        EXPECT_EQ(e.message.find("too-short-secret"), std::string::npos);
        EXPECT_EQ(e.message.find(key), std::string::npos);
        EXPECT_EQ(e.message.find(SaveSettings::DefaultKey()), std::string::npos);
    }
}

TEST_F(XmlSaverTest, KeyIsReadFromSettingsSaveJson) {
    const std::string previous = kw::Application::dataPath();
    const std::string root = dataDir() + "/shipped";
    std::filesystem::create_directories(root + "/assets/Settings");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // key is read.
    std::ofstream(root + "/assets/Settings/Save.json") << R"({"key": "ZYXWVUTSRQPONMLKJIHGFEDCBA987654"})";
    kw::Application::SetDataPath(root);
    ::unsetenv("KINDWATER_SAVE_KEY");
    EXPECT_EQ(SaveSettings::Key(), "ZYXWVUTSRQPONMLKJIHGFEDCBA987654");
    ::setenv("KINDWATER_SAVE_KEY", "abcdefghijklmnopqrstuvwxyz012345", 1);
    // With both present, the environment wins over the file.
    EXPECT_EQ(SaveSettings::Key(), "abcdefghijklmnopqrstuvwxyz012345");
    ::unsetenv("KINDWATER_SAVE_KEY");
    std::ofstream(root + "/assets/Settings/Save.json") << R"({"key": 7})";
    // A key that is a number counts as no key. The changed result also shows that the file is read
    // again on a later call.
    EXPECT_EQ(SaveSettings::Key(), SaveSettings::DefaultKey());
    kw::Application::SetDataPath(previous);

    // The shipped setting carries the same value as the built-in default.
    std::ifstream shipped(std::string(KINDWATER_ASSETS_DIR) + "/Settings/Save.json");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(nlohmann::json::parse(shipped).at("key"), SaveSettings::DefaultKey());
}

TEST_F(XmlSaverTest, AKeyOfTheWrongLengthRefusesToWork) {
    const XmlSaver codec("short");
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "must have 32 bytes"));
    EXPECT_EQ(codec.Encrypt(B("x")), "");
    EXPECT_FALSE(codec.CreateXML(dataDir() + "/x.dat", B("x")));
    // No file may appear, not even an empty one that could pass for a save.
    EXPECT_FALSE(XmlSaver::HasFile(dataDir() + "/x.dat"));
}

}  // namespace
