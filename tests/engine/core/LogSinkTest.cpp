/*
 * Checks that the log file is rotated by size and that old copies are limited in number. It writes
 * real files into a temporary folder and reads them back, first for one long run and then for a
 * new sink opened on an oversized file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/LogSink.h"
#include "tests/support/EngineTest.h"

namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FileSink, RotatesPastItsSizeAndKeepsTheNewestFew) {
    const fs::path dir = kwtest::MakeTempDir("logsink");
    const fs::path log = dir / "kindwater.log";
    {
        // The inner scope closes the sink before sizes are read. The 200 messages come to 3690
        // characters before line ends, more than three files of 1000 bytes can hold, so the oldest
        // lines must be dropped.
        kw::FileSink sink(log.string(), 1000, 2);
        ASSERT_TRUE(sink.IsOpen());
        for (int i = 0; i < 200; ++i) sink.Write(kw::LogLevel::Info, "line " + std::to_string(i) + " of the run");
    }
    EXPECT_TRUE(fs::exists(dir / "kindwater.log.1"));
    EXPECT_TRUE(fs::exists(dir / "kindwater.log.2"));
    EXPECT_FALSE(fs::exists(dir / "kindwater.log.3"));
    for (const char* name : {"kindwater.log", "kindwater.log.1", "kindwater.log.2"})
        EXPECT_LE(fs::file_size(dir / name), 1000u) << name;
    EXPECT_NE(Read(log).find("line 199 of the run"), std::string::npos);
    EXPECT_EQ(Read(dir / "kindwater.log.2").find("line 0 of the run"), std::string::npos);

    // A file already past the size from an earlier run is rotated at the first new line.
    std::ofstream(log, std::ios::app) << std::string(2000, 'x') << "\n";
    kw::FileSink again(log.string(), 1000, 2);
    // The sink is still open when the file is read next, so the line must reach the file without
    // waiting for the close.
    again.Write(kw::LogLevel::Warning, "a new run");
    EXPECT_EQ(Read(log).find('x'), std::string::npos);
    EXPECT_NE(Read(log).find("a new run"), std::string::npos);
}

}  // namespace
