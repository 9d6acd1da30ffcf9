/*
 * Checks the engine's small services: random numbers and identifiers, dates and the clock,
 * application folders, and saved preferences. Most tests call static functions whose state is
 * shared by the whole process, so a test that replaces a source or an identity puts it back before
 * it ends. Files go into the data folder that the fixture provides. Preferences are checked by
 * writing, unloading and reading again, which forces the values to come from disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "tests/support/EngineTest.h"

namespace {

class ServicesTest : public kwtest::EngineTest {};

TEST_F(ServicesTest, IntegerRangeExcludesMaxAndFloatRangeIncludesBothEnds) {
    std::map<int, int> seen;
    // The map ends up with one key per value drawn, so 2000 draws must give exactly the keys 3, 4
    // and 5.
    for (int i = 0; i < 2000; ++i) ++seen[kw::Random::Range(3, 6)];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 3);
    EXPECT_EQ(seen.rbegin()->first, 5);
    EXPECT_EQ(kw::Random::Range(7, 7), 7);
    // An empty or reversed range returns its first argument rather than failing.
    EXPECT_EQ(kw::Random::Range(7, 2), 7);
    for (int i = 0; i < 1000; ++i) {
        const float f = kw::Random::Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
}

TEST_F(ServicesTest, SeedMakesDrawsAndGuidsRepeat) {
    kw::Random::InitState(99);
    const int a = kw::Random::Range(0, 1000000);
    // The identifier comes from the same seeded sequence, so the second round must draw in the
    // same order, number first.
    const auto g = kw::Guid::NewGuid().ToString();
    kw::Random::InitState(99);
    EXPECT_EQ(kw::Random::Range(0, 1000000), a);
    EXPECT_EQ(kw::Guid::NewGuid().ToString(), g);
    EXPECT_EQ(g.size(), 36u);
    // In the 36-character form, index 14 follows 8 digits, a dash, 4 digits and a dash. It holds
    // the version digit, which is 4 for random identifiers.
    EXPECT_EQ(g[14], '4');
}

TEST_F(ServicesTest, DateTimeRoundTripsAcrossLeapDaysAndBeforeTheEpoch) {
    // The 1969 value lies before the epoch and gives a negative count with a single odd
    // millisecond, where rounding towards zero instead of down would pick the wrong day or second.
    for (auto t : {kw::DateTime{2024, 2, 29, 23, 59, 59, 999}, kw::DateTime{1969, 12, 31, 0, 0, 0, 1},
                   kw::DateTime{2000, 3, 1, 12, 0, 0, 0}, kw::DateTime{1970, 1, 1, 0, 0, 0, 0}}) {
        EXPECT_EQ(kw::DateTime::FromEpochMilliseconds(t.ToEpochMilliseconds()), t) << t.ToString();
    }
    EXPECT_EQ((kw::DateTime{1970, 1, 2}).ToEpochMilliseconds(), 86400000);
    // Days count from Sunday as 0, so this Wednesday gives 3.
    EXPECT_EQ((kw::DateTime{2026, 12, 23}).DayOfWeek(), 3);
    EXPECT_FALSE((kw::DateTime{2023, 2, 29}).IsValid());
}

TEST_F(ServicesTest, ClockSourceIsReplaceable) {
    kw::Clock::SetSource([] { return kw::DateTime{2030, 1, 2, 3, 4, 5, 6}; });
    EXPECT_EQ(kw::Clock::Now(), (kw::DateTime{2030, 1, 2, 3, 4, 5, 6}));
    // The source is static, so leaving the fixed date in place would affect later tests.
    kw::Clock::ResetSource();
    EXPECT_GT(kw::Clock::Now().year, 2000);
}

TEST_F(ServicesTest, DataDirOverrideHoldsSavesLogsAndPrefs) {
    EXPECT_EQ(kw::Application::persistentDataPath(), dataDir());
    EXPECT_EQ(kw::Application::logDirectory(), dataDir() + "/logs");
    EXPECT_EQ(kw::Application::configDirectory(), dataDir() + "/config");
}

// The engine knows no game: its folders, shipped data and version are the identity it is given.
TEST_F(ServicesTest, FoldersAndShippedDataFollowTheIdentityTheGameGives) {
    const kw::AppIdentity before = kw::Application::identity();
    const char* names[] = {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "PONDGAME_DATA"};
    // Environment variables belong to the whole process. Those that are unset get no entry here,
    // so the restore loop can tell them from variables with a value and unset them again.
    std::map<std::string, std::string> saved;
    for (const char* v : names)
        if (const char* value = std::getenv(v)) saved[v] = value;
    kw::Application::SetIdentity(
        {.name = "pondgame", .title = "Pond", .version = "9.1", .dataDirVariable = "PONDGAME_DATA", .builtDataDir = "x"});
    // The fixture's override places all folders under its own directory, so it must go before the
    // XDG variables can have an effect.
    kw::Application::ClearDataDirOverride();
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    setenv("XDG_STATE_HOME", "/tmp/xdg-state", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
    setenv("PONDGAME_DATA", "/tmp/pond-shipped", 1);
    kw::Application::SetDataPath("");

    // Each folder is the XDG base followed by the name from the identity, here "pondgame".
    EXPECT_EQ(kw::Application::persistentDataPath(), "/tmp/xdg-data/pondgame");
    EXPECT_EQ(kw::Application::logDirectory(), "/tmp/xdg-state/pondgame");
    EXPECT_EQ(kw::Application::configDirectory(), "/tmp/xdg-config/pondgame");
    EXPECT_EQ(kw::Application::dataPath(), "/tmp/pond-shipped");
    EXPECT_EQ(kw::Application::version(), "9.1");

    for (const char* v : names) {
        if (auto it = saved.find(v); it != saved.end()) setenv(v, it->second.c_str(), 1);
        else unsetenv(v);
    }
    kw::Application::SetIdentity(before);
    kw::Application::SetDataPath("");
    // The override was cleared above and has to return, so that what follows uses the temporary
    // folder again and not the user's own.
    kw::Application::SetDataDirOverride(dataDir());
}

TEST_F(ServicesTest, PreferencesPersistAtomicallyAndSurviveAReload) {
    kw::PlayerPrefs::SetInt("Audio_AudioMuteKey", 1);
    kw::PlayerPrefs::SetFloat("musicVolume", 0.25f);
    kw::PlayerPrefs::SetString("name", "荷塘");
    EXPECT_EQ(kw::PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(kw::PlayerPrefs::GetFloat("Audio_AudioMuteKey", 3.f), 3.f) << "an int is not a float";
    Frames(1);  // written at the end of the frame
    // Drops the values in memory, so the reads below must load the file. Without it they would
    // pass even if nothing had been written.
    kw::PlayerPrefs::Unload();
    EXPECT_EQ(kw::PlayerPrefs::GetInt("Audio_AudioMuteKey"), 1);
    EXPECT_FLOAT_EQ(kw::PlayerPrefs::GetFloat("musicVolume"), 0.25f);
    EXPECT_EQ(kw::PlayerPrefs::GetString("name"), "荷塘");
    // No temporary file may be left beside prefs.json once the write is complete.
    EXPECT_FALSE(std::ifstream(dataDir() + "/config/prefs.json.tmp").good());

    std::ofstream(dataDir() + "/config/prefs.json") << "{not json";
    kw::PlayerPrefs::Unload();
    // A file that is not valid JSON reads as having no values, so the default is returned and a
    // warning logged.
    EXPECT_EQ(kw::PlayerPrefs::GetInt("Audio_AudioMuteKey", 5), 5);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "unreadable"));
}

}  // namespace
