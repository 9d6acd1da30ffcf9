#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "tests/support/EngineTest.h"

namespace {

class PlayerPrefsTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kw::PlayerPrefs::Unload();
    }
    void TearDown() override {
        kw::PlayerPrefs::Unload();
        EngineTest::TearDown();
    }
    // A plain file where the configuration folder should be: no write can succeed (even as root).
    void BlockFolder() { std::ofstream(dataDir() + "/config") << "in the way"; }
    void UnblockFolder() { std::filesystem::remove(dataDir() + "/config"); }
    int Errors() { return log().Count(kw::LogLevel::Error); }
};

TEST_F(PlayerPrefsTest, AnUnwritableFolderIsRetriedWithGrowingWaitsAndLoggedOncePerStreak) {
    BlockFolder();
    kw::PlayerPrefs::SetInt("Audio_AudioMuteKey", 1);
    Frames(600);  // ten seconds: attempts at 0, 1, 3 and 7 s, not one a frame
    EXPECT_EQ(Errors(), 1);
    EXPECT_LE(kw::PlayerPrefs::FailedAttempts(), 5);
    EXPECT_GE(kw::PlayerPrefs::FailedAttempts(), 3);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, dataDir() + "/config"));

    UnblockFolder();
    Frames(60 * 20);
    EXPECT_EQ(kw::PlayerPrefs::FailedAttempts(), 0);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "written again"));
    kw::PlayerPrefs::Unload();
    EXPECT_EQ(kw::PlayerPrefs::GetInt("Audio_AudioMuteKey"), 1);

    // A new streak is reported again, once.
    std::filesystem::remove_all(dataDir() + "/config");
    BlockFolder();
    kw::PlayerPrefs::SetInt("Audio_AudioMuteKey", 0);
    Frames(600);
    EXPECT_EQ(Errors(), 2);
}

// A hand-edited file may hold values of any kind; a wrong one reads as the default.
TEST_F(PlayerPrefsTest, ValuesOfTheWrongKindReadAsTheDefault) {
    std::filesystem::create_directories(dataDir() + "/config");
    std::ofstream(dataDir() + "/config/prefs.json")
        << R"({"a": {"int": "loud"}, "b": {"float": [1]}, "c": {"string": 3}, "d": 7, "e": {"int": 2.5}})";
    EXPECT_EQ(kw::PlayerPrefs::GetInt("a", 4), 4);
    EXPECT_EQ(kw::PlayerPrefs::GetFloat("b", 0.5f), 0.5f);
    EXPECT_EQ(kw::PlayerPrefs::GetString("c", "x"), "x");
    EXPECT_EQ(kw::PlayerPrefs::GetInt("d", 1), 1);
    EXPECT_EQ(kw::PlayerPrefs::GetInt("e", 1), 1);
}

}  // namespace
