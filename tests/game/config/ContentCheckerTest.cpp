/*
 * Runs the content checker over three folders: the shipped assets, a fixture with deliberate
 * mistakes and a path that does not exist. The problems that Run returns are matched by table,
 * row, column and a piece of the message, and the full list is printed when an expectation fails.
 * The build has to define KINDWATER_ASSETS_DIR and KINDWATER_FIXTURES_DIR as the folder roots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/tool/ContentChecker.h"

namespace kindwater::tool {
namespace {

std::string Describe(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (const auto& problem : problems) text += problem.ToString() + "\n";
    return text;
}

TEST(ContentChecker, ShippedContentHasNoProblems) {
    ContentChecker checker(KINDWATER_ASSETS_DIR);
    const auto problems = checker.Run();
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// The fixture breaks one rule per row; each problem names its table, row and column.
TEST(ContentChecker, NamesTheRowAndColumnOfEachProblem) {
    ContentChecker checker(std::string(KINDWATER_FIXTURES_DIR) + "/config/broken");
    const auto problems = checker.Run();
    struct Expected {
        std::string table;
        int row;
        std::string column;
        // Matched as a substring, so the wording around it can change without breaking the test.
        std::string part;
    };
    const Expected expected[] = {
        {"ChestCfg", 1, "Events", "无此事件"},
        {"ChestCfg", 2, "ID", "must equal its level"},
        {"ItemCfg", 2, "Merit", "the maps need 2"},
        {"BuffCfg", 2, "Target", "whale"},
        {"LevelCfg", 2, "Name", "no zh-TW text"},
        {"GuideCfg", 2, "Next", "row has 2 of 4 fields"},
        {"Terms", 10, "Term", "'T.Map' defined twice"},
    };
    for (const auto& e : expected) {
        // The search ignores order, so the checker may report its tables in any sequence.
        auto found = std::find_if(problems.begin(), problems.end(), [&](const ContentProblem& p) {
            return p.table == e.table && p.row == e.row && p.column == e.column &&
                   p.message.find(e.part) != std::string::npos;
        });
        EXPECT_NE(found, problems.end()) << e.table << ":" << e.row << " [" << e.column << "] " << e.part
                                         << "\nall problems:\n" << Describe(problems);
    }
    // The good rows of the same tables raise nothing.
    for (const auto& p : problems) {
        EXPECT_FALSE(p.table == "ItemCfg" && p.row == 1) << p.ToString();
        EXPECT_FALSE(p.table == "EventCfg") << p.ToString();
    }
    // Seven lookups that succeed plus a count of seven leave no room for an unexpected problem. A
    // new mistake in the fixture therefore needs its own entry in the list above.
    EXPECT_EQ(problems.size(), std::size(expected)) << Describe(problems);
}

TEST(ContentChecker, MissingFolderReportsEveryTable) {
    ContentChecker checker(std::string(KINDWATER_FIXTURES_DIR) + "/config/no-such-folder");
    const auto problems = checker.Run();
    // An empty result is what valid content gives, so a missing folder has to produce problems and
    // not an empty list.
    EXPECT_EQ(problems.size(), 10u) << Describe(problems);  // nine tables and the term table
}

}  // namespace
}  // namespace kindwater::tool
