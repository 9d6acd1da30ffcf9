/*
 * Feeds broken fixture trees and bundle folders to the two checkers and looks for each planted
 * fault by file, row, place and part of its message. The content tests read prepared trees, except
 * for one deep document written on the spot; the bundle faults are built as small zip archives in
 * a temporary directory. ExpectAll demands that the listed problems are present but lets others
 * pass, so tests that must stay quiet check the problem list directly.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tool/BundleChecker.h"
#include "app/tool/ContentChecker.h"
#include "tests/support/EngineTest.h"

namespace kindwater::tool {
namespace {
namespace fs = std::filesystem;

std::string Fixture(const std::string& tree) { return std::string(KINDWATER_FIXTURES_DIR) + "/check/" + tree; }

std::string Describe(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (const auto& p : problems) text += p.ToString() + "\n";
    return text;
}

struct Expected {
    std::string file;   // table or document
    int row;            // line of a table, 0 for a document
    std::string place;  // column, or JSON pointer
    std::string part;   // of the message
};

void ExpectAll(const std::vector<ContentProblem>& problems, const std::vector<Expected>& expected) {
    for (const auto& e : expected) {
        // File, row and place must match exactly, the message only in part, so its wording can
        // change around the quoted words.
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const ContentProblem& p) {
            return p.table == e.file && p.row == e.row && p.column == e.place && p.message.find(e.part) != std::string::npos;
        });
        EXPECT_TRUE(found) << e.file << ":" << e.row << " [" << e.place << "] " << e.part << "\nall problems:\n"
                           << Describe(problems);
    }
}

// Each file of the tree breaks one rule the game only meets at load or show time.
TEST(ContentCheckFixtures, DocumentsAreReadByTheGamesReaderAndEachFaultNamesFileAndPointer) {
    ContentChecker checker(Fixture("documents"));
    const auto problems = checker.Run();
    ExpectAll(problems, {
                            {"System/UI/UnknownField.json", 0, "/components/0/colour", "unknown field 'colour' of Image"},
                            {"System/UI/WrongType.json", 0, "/children/0/components/0/fontSize", "expected a number"},
                            {"System/UI/MissingTerm.json", 0, "/children/2/components/0/text", "'Main.Bagg'"},
                            {"System/UI/MissingSprite.json", 0, "/children/1/components/0/sprite", "no sprite 'nope'"},
                            {"System/UI/MissingSprite.json", 0, "/children/2/components/0/sprite", "Atlases/Sheets/Gone"},
                            {"System/UI/MissingClip.json", 0, "/children/1/components/0/clip", "Audio/UI/none"},
                            {"System/UI/BrokenReference.json", 0, "/components/0/targetGraphic", "no object at path"},
                            {"Scenes/BadScene.json", 0, "/0/components/0/type", "unknown component type"},
                            {"System/UI/NotJson.json", 0, "", "not valid JSON"},
                        });
    // The good values beside them raise nothing.
    for (const auto& p : problems) {
        // rfind with position 0 tests for a prefix. The first child is the good one, and in
        // MissingTerm.json the second is too.
        const bool goodChild = p.column.rfind("/children/0/", 0) == 0 ||
                               (p.table == "System/UI/MissingTerm.json" && p.column.rfind("/children/1/", 0) == 0);
        // WrongType.json is left out because its fault sits in the first child itself.
        EXPECT_FALSE(goodChild && p.table != "System/UI/WrongType.json") << p.ToString();
    }
}

TEST(ContentCheckFixtures, EveryTableNumberMustParseAndAChestMustBeAbleToRoll) {
    // Whole numbers may not hold letters or thousands separators: both abc and 54,000 are refused.
    // In a list the message gives the element.
    ContentChecker checker(Fixture("tables"));
    ExpectAll(checker.Run(), {
                                 {"LevelCfg", 1, "Power", "'abc' is not a whole number"},
                                 {"LevelCfg", 2, "Max", "'54,000' is not a whole number"},
                                 {"ChestCfg", 2, "Cost", "element 2: 'x'"},
                                 {"ChestCfg", 1, "Events", "weights add up to nothing"},
                             });
    // A tree with no chests is a fault of the table as a whole, so it carries row 0 and no column.
    ContentChecker empty(Fixture("no-chests"));
    ExpectAll(empty.Run(), {{"ChestCfg", 0, "", "no chests"}});
}

// A file nested far deeper than any stack allows is an error naming the file, not a crash.
TEST(ContentCheckFixtures, ADeeplyNestedDocumentIsAnErrorNotACrash) {
    const fs::path tree = kwtest::MakeTempDir("check-deep");
    fs::create_directories(tree / "System" / "UI");
    {
        std::ofstream deep(tree / "System" / "UI" / "Deep.json");
        deep << "{\"name\": \"Deep\", \"children\": ";
        // 50000 opening brackets and as many closing ones: the document is well-formed, so only
        // its depth can be the fault.
        for (int i = 0; i < 50000; ++i) deep << '[';
        for (int i = 0; i < 50000; ++i) deep << ']';
        deep << "}";
    }
    ContentChecker checker(tree.string());
    const auto problems = checker.Run();
    // The pointer is matched by its start alone, which leaves open the exact depth at which
    // reading stops.
    const bool found = std::any_of(problems.begin(), problems.end(), [](const ContentProblem& p) {
        return p.table == "System/UI/Deep.json" && p.message.find("nested deeper") != std::string::npos &&
               p.column.rfind("/children/0/0", 0) == 0;
    });
    EXPECT_TRUE(found) << Describe(problems);
}

class BundleCheckTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = kwtest::MakeTempDir("check-bundles"); }

    // Writes one archive from name and content pairs. ASSERT needs a void function, and a failure
    // ends this helper but not the calling test.
    void Zip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        int error = 0;
        zip_t* z = zip_open((m_dir + "/" + name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        for (const auto& [entry, bytes] : entries) {
            // The last argument 0 leaves the bytes with the caller. libzip reads them only in
            // zip_close, so entries must stay alive until then.
            zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
            ASSERT_GE(zip_file_add(z, entry.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8), 0);
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    // The index names the same file that is stored, so the archive agrees with itself; with the
    // default it lists A as A.txt.
    void Bundle(const std::string& name, const std::string& file = "A.txt") {
        Zip(name, {{file, "text"}, {"bundle.index.json", R"({"assets": [{"name": "A", "file": ")" + file + R"("}]})"}});
    }
    // The manifest is itself a bundle: table is JSON that gives each bundle name the list of
    // bundles it depends on.
    void Manifest(const std::string& table) {
        Zip("AssetBundles", {{"AssetBundleManifest.manifest", table},
                             {"bundle.index.json",
                              R"({"assets": [{"name": "AssetBundleManifest", "file": "AssetBundleManifest.manifest"}]})"}});
    }
    std::vector<ContentProblem> Check() {
        std::vector<ContentProblem> problems;
        BundleChecker(m_dir).Run(problems);
        return problems;
    }
    std::string m_dir;
};

TEST_F(BundleCheckTest, ASoundFolderPasses) {
    Bundle("a.ab");
    Bundle("b.ab");
    Manifest(R"({"bundles": {"a.ab": ["b.ab"], "b.ab": []}})");
    const auto problems = Check();
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST_F(BundleCheckTest, EachFaultOfAFolderIsNamedByBundleAndEntry) {
    Bundle("a.ab");
    // Left out of the manifest below on purpose: a file nobody lists must be reported as well.
    Bundle("stray.ab");
    // Two faults in one archive: an entry that climbs out of the folder, and an index that names a
    // file the archive lacks.
    Zip("evil.ab", {{"../outside.txt", "x"}, {"bundle.index.json", R"({"assets": [{"name": "A", "file": "gone.txt"}]})"}});
    Zip("absolute.ab", {{"/etc/passwd", "x"}, {"bundle.index.json", R"({"assets": []})"}});
    // A zip ends with a directory record of at least 22 bytes, so losing the last 30 leaves no
    // valid end to open it by.
    Bundle("torn.ab");
    // A torn archive: its tail cut off.
    fs::resize_file(m_dir + "/torn.ab", fs::file_size(m_dir + "/torn.ab") - 30);
    Manifest(R"({"bundles": {"a.ab": ["nowhere.ab"], "missing.ab": [], "evil.ab": [], "absolute.ab": [], "torn.ab": []}})");
    ExpectAll(Check(), {
                           {"AssetBundles", 0, "a.ab", "depends on 'nowhere.ab', which the manifest does not list"},
                           {"AssetBundles", 0, "missing.ab", "its file is missing"},
                           {"stray.ab", 0, "", "not in the manifest"},
                           {"evil.ab", 0, "../outside.txt", "not a plain relative path"},
                           {"evil.ab", 0, "bundle.index.json /assets/0", "'gone.txt'"},
                           {"absolute.ab", 0, "/etc/passwd", "not a plain relative path"},
                           {"torn.ab", 0, "", "not a sound zip archive"},
                       });
    fs::remove(m_dir + "/AssetBundles");
    ExpectAll(Check(), {{"AssetBundles", 0, "", "the manifest bundle is missing"}});
}

// The bundles the build makes from the shipped assets pass.
TEST(ContentCheckFixtures, TheBuiltBundlesPass) {
    const std::string dir = std::string(KINDWATER_BINARY_DIR) + "/data/StreamingAssets/AssetBundles";
    // Skips rather than fails, as the tests can be run before the bundles are built.
    if (!fs::exists(dir)) GTEST_SKIP() << "no bundles built in " << dir;
    std::vector<ContentProblem> problems;
    BundleChecker(dir).Run(problems);
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

}  // namespace
}  // namespace kindwater::tool
