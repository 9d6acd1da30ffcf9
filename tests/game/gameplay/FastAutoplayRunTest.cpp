#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/EngineTest.h"

namespace {

// The real game, run the way soak runs and balance checks run it: headless, --fast (frames back
// to back, none drawn but the last one) and played by autoplay. A fresh player goes through the
// tutorial and earns merits; the save on disk shows it.
std::string Output(const std::string& cmd) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe.get())) out.append(buf.data(), n);
    return out;
}

TEST(FastAutoplayRun, AFreshPlayerGetsThroughTheTutorialWithoutAFrameDrawn) {
    const std::string dir = kwtest::MakeTempDir("fast-autoplay");
    const std::string bin = std::string(KINDWATER_BINARY_DIR) + "/app/";
    const std::string shot = dir + "/last.png";
    ASSERT_EQ(std::system((bin + "kindwater --headless --fast --autoplay --seed 7 --seconds 40 --log-level error" +
                           " --data-dir " + dir + "/data --screenshot " + shot)
                              .c_str()),
              0);
    const std::string text = Output(bin + "kindwater-tool save decode " + dir + "/data/saves/Saves/save.dat");
    const auto save = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(save.is_discarded()) << text;
    EXPECT_FALSE(save.value("first", false)) << "the tutorial never ended";
    ASSERT_TRUE(save.contains("resources"));
    const auto& res = save["resources"];
    ASSERT_TRUE(res.contains("2")) << text;
    EXPECT_GT(std::stoll(res["2"].get<std::string>()), 0) << "no merits earned";
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
