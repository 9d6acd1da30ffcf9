/*
 * Builds a small content folder with one sound advert and three faulty ones, runs the content
 * checker over it, and compares the problems reported for the advert settings with an exact list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tool/ContentChecker.h"
#include "tests/support/EngineTest.h"

namespace kindwater::tool {
namespace {

// A file stream does not create folders, so the parents come first. The temporary stream closes at
// the end of its statement, so the text is on disk before the checker reads it.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The content check reads the house adverts as the game shows them.
TEST(AdsContentCheck, EachAdvertNeedsATranslatedLineAPictureOfItsSheetAndACountdownWithItsSeconds) {
    const std::filesystem::path dir = kwtest::MakeTempDir("ads-content");
    // Ad.Half has no English text, Ads.RewardIn has {0} only in Chinese, and 乐于助人上限 is left out;
    // each causes one expected problem.
    Write(dir / "Localization/Terms.tsv",
          "Term\tzh-CN\ten\n"
          "Ad.Good\t好\tGood\n"
          "Ad.Half\t半\t\n"
          "Ads.RewardIn\t{0} 秒\tReward soon\n"
          "Ads.RewardEarned\t好\tDone\nAds.Close\t关\tClose\nAds.Sponsored\t推\tAd\nAds.TestAdvert\t测\tTest\n"
          "行善积德上限\t满\tFull\n"
          "跳过广告可能会导致奖励无法发放，建议观看完整\t跳\tSkip\n");
    Write(dir / "Atlases/Sheets/Ads.atlas.json", R"({"image": "Ads.png", "sprites": [{"name": "tea", "x": 0, "y": 0, "w": 8, "h": 8}]})");
    // Rows count from 1, so good is row 1 and must raise nothing, while bare is row 4 and fails
    // twice.
    Write(dir / "Settings/Ads.json", R"({"Network": {"Adverts": [
        {"Id": "good", "Picture": "Atlases/Sheets/Ads:tea", "Line": "Ad.Good"},
        {"Id": "half", "Picture": "Atlases/Sheets/Ads:tea", "Line": "Ad.Half"},
        {"Id": "lost", "Picture": "Atlases/Sheets/Ads:fair", "Line": "Ad.Good"},
        {"Id": "bare", "Picture": "fair", "Line": "Ad.Nowhere"}]}})");
    ContentChecker checker(dir.string());
    std::vector<std::string> seen;
    for (const auto& p : checker.Run())
        if (p.table == "Settings/Ads.json") seen.push_back(std::to_string(p.row) + " " + p.column + ": " + p.message);
    const std::vector<std::string> expected = {
        "2 Line: term 'Ad.Half' has no en text",
        "3 Picture: sprite 'fair' is not in Atlases/Sheets/Ads",
        "4 Line: term 'Ad.Nowhere' is not in Localization/Terms.tsv",
        "4 Picture: picture 'fair' is not of the form sheet:sprite",
        "0 terms: term '乐于助人上限' is not in Localization/Terms.tsv",
        "0 terms: the en text of 'Ads.RewardIn' has no {0} for the seconds",
    };
    for (const auto& e : expected) EXPECT_NE(std::find(seen.begin(), seen.end(), e), seen.end()) << e;
    // The search above ignores order and extras; the equal size rules out any unexpected problem.
    EXPECT_EQ(seen.size(), expected.size());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kindwater::tool
