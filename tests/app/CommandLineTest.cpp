#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/kindwater/CommandLine.h"
#include "tests/support/EngineTest.h"

namespace kindwater::app {
namespace {

struct Parsed {
    std::optional<int> code;
    GameOptions options;
    std::string err;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "kindwater");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    std::ostringstream out, err;
    p.code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
    p.err = err.str();
    return p;
}

// Each bad value stops before the game runs, with exit code 2 and a message naming its flag.
TEST(CommandLine, EachBadValueIsExitTwoNamingTheFlag) {
    const struct {
        std::vector<std::string> args;
        std::string flag;
    } cases[] = {
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--screenshot", "a.png", "--screenshot-at", "nan"}, "--screenshot-at"},
        {{"--screenshot", "a.png", "--screenshot-at", "-1"}, "--screenshot-at"},
        {{"--screenshot-at", "1"}, "--screenshot-at"},
        {{"--frames", "18446744073709551616"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "abc"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--frames"}, "--frames"},
        {{"--bogus"}, "--bogus"},
        {{"--cloud", ""}, "--cloud"},
        {{"--cloud", "ftp://ann:hunter2@example.org/kw"}, "--cloud"},
    };
    for (const auto& c : cases) {
        const auto p = Parse(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        ASSERT_TRUE(p.code.has_value());
        EXPECT_EQ(*p.code, 2);
        EXPECT_NE(p.err.find(c.flag), std::string::npos) << p.err;
        EXPECT_EQ(p.err.find("hunter2"), std::string::npos) << "a password is never echoed: " << p.err;
    }
}

TEST(CommandLine, GoodValuesAreRead) {
    const auto p = Parse({"--frames", "18446744073709551615", "--seconds", "2.5", "--seed", "4294967295",
                          "--screenshot", "a.png", "--screenshot-at", "0", "--data-dir", "x"});
    ASSERT_FALSE(p.code.has_value()) << p.err;
    EXPECT_EQ(p.options.frames, UINT64_MAX);
    EXPECT_EQ(p.options.seconds, 2.5);
    EXPECT_EQ(p.options.seed, UINT32_MAX);
    EXPECT_EQ(p.options.screenshotAt, 0.0);
    EXPECT_EQ(p.options.dataDir, "x");
    // The debug window is off unless asked for.
    EXPECT_FALSE(p.options.debug);
    EXPECT_TRUE(Parse({"--debug"}).options.debug);
    EXPECT_EQ(Parse({"--cloud", "/srv/sync/kindwater"}).options.cloud, "/srv/sync/kindwater");
    EXPECT_EQ(Parse({"--cloud", "https://cloud.example/dav"}).options.cloud, "https://cloud.example/dav");
    EXPECT_EQ(Parse({"--help"}).code, 0);
    EXPECT_EQ(Parse({"--version"}).code, 0);
}

// A file given as the data folder would play without ever saving.
TEST(CommandLine, DataDirMustBeAFolderItCanMake) {
    const std::string dir = kwtest::MakeTempDir("cmdline-data");
    const std::string file = dir + "/plain-file";
    std::ofstream(file) << "x";
    GameOptions o;
    std::ostringstream err;
    o.dataDir = file;
    EXPECT_EQ(PrepareDataDir(o, err), 2);
    EXPECT_NE(err.str().find("--data-dir"), std::string::npos);
    o.dataDir = file + "/below";
    EXPECT_EQ(PrepareDataDir(o, err), 2);
    o.dataDir = dir + "/new/nested";
    EXPECT_EQ(PrepareDataDir(o, err), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(o.dataDir));
}

}  // namespace
}  // namespace kindwater::app
