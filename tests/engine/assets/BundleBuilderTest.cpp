/*
 * Tests the tool that packs a source folder into bundles, one per bundle name, and writes a
 * manifest of which bundle needs which others. Some tests build the shared fixture tree, others
 * write tiny source folders of their own to provoke name clashes, linked folders and names that
 * differ in case. Results are checked both in the returned report and on disk, partly by loading
 * the bundles again through the engine. The dependency calculation is also called directly with
 * hand-made entries.
 */
#include "app/tool/BundleBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace {
namespace fs = std::filesystem;

// Inherits BuildFixtureBundles, which fills m_report. Tests that call Build themselves use a local
// report instead, and m_report stays untouched there.
class BundleBuilderTest : public kwtest::AssetTest {};

TEST_F(BundleBuilderTest, BuildsOneBundlePerAssetAndTheCompleteDependencies) {
    const std::string out = BuildFixtureBundles();
    // Directory iteration has no defined order, so the names go into a set before they are
    // compared.
    std::set<std::string> files;
    for (auto& f : fs::directory_iterator(out)) files.insert(f.path().filename().string());
    // The atlas image travels inside the atlas's bundle and has none of its own.
    EXPECT_EQ(files, (std::set<std::string>{"AssetBundles", "anim.fish.ab", "atlases.items.ab", "atlases.plain.ab",
                                            "audio.click.ab", "config.levelcfg.ab", "fonts.playgold.ab",
                                            "materials.grey.ab", "root.ab", "sheets.badge.ab", "sheets.items.ab",
                                            "system.ui.holder.ab", "system.ui.lonely.ab", "system.ui.mainui.ab"}));
    EXPECT_EQ(m_report.bundles.back(), "AssetBundles");

    const auto& m = m_report.manifest;
    // Entries are complete, not just direct: atlases.items.ab needs both sheet bundles, and both
    // appear here next to it. Lists are compared in alphabetical order.
    EXPECT_EQ(m.at("system.ui.mainui.ab"), (std::vector<std::string>{"atlases.items.ab", "sheets.badge.ab", "sheets.items.ab"}));
    EXPECT_EQ(m.at("atlases.items.ab"), (std::vector<std::string>{"sheets.badge.ab", "sheets.items.ab"}));
    EXPECT_EQ(m.at("materials.grey.ab"), (std::vector<std::string>{"sheets.items.ab"}));
    EXPECT_EQ(m.at("system.ui.holder.ab"), (std::vector<std::string>{"sheets.badge.ab"}));
    EXPECT_TRUE(m.at("sheets.items.ab").empty());
    EXPECT_TRUE(m.at("config.levelcfg.ab").empty());

    // The manifest bundle holds the same table.
    auto* manifestBundle = kw::AssetBundle::LoadFromFile(out + "/AssetBundles");
    ASSERT_TRUE(manifestBundle);
    auto* manifest = manifestBundle->LoadAsset<kw::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->table(), m);
    // A bundle name the manifest does not know gives an empty list instead of a failure.
    EXPECT_EQ(manifest->GetAllDependencies("nobody.ab"), std::vector<std::string>{});
}

TEST_F(BundleBuilderTest, CyclesEndAndABundleNeverDependsOnItself) {
    // The last list of an entry holds the assets it refers to, here A to B to C and back to A.
    // Starting at A, the walk reaches B and C, then meets A again and must stop there, so a.ab
    // lists b.ab and c.ab but not itself.
    std::vector<kindwater::tool::BundleBuilder::AssetEntry> assets = {
        {"A", "A.json", {}, {"B"}}, {"B", "B.json", {}, {"C"}}, {"C", "C.json", {}, {"A"}}, {"D", "D.txt", {}, {}}};
    auto table = kindwater::tool::BundleBuilder::Dependencies(assets, kwtest::SimpleBundleName);
    EXPECT_EQ(table.at("a.ab"), (std::vector<std::string>{"b.ab", "c.ab"}));
    EXPECT_EQ(table.at("c.ab"), (std::vector<std::string>{"a.ab", "b.ab"}));
    EXPECT_TRUE(table.at("d.ab").empty());
}

TEST_F(BundleBuilderTest, RebuildRemovesStaleBundlesAndReportsClashes) {
    const std::string src = kwtest::MakeTempDir("src");
    const std::string out = kwtest::MakeTempDir("out");
    fs::create_directories(src + "/Dir");
    fs::create_directories(src + "/dir");
    std::ofstream(src + "/Dir/x.txt") << "1";
    // Both files reduce to asset "x" in bundle "dir.x.ab", so neither could be told from the other
    // when loading.
    std::ofstream(src + "/dir/x.tsv") << "2";  // another asset of the same bundle and asset name
    std::ofstream(out + "/gone.ab") << "stale";
    std::ofstream(out + "/notes.md") << "not ours";
    kindwater::tool::BundleBuilder::Options options{src, out, kwtest::SimpleBundleName};
    auto report = kindwater::tool::BundleBuilder::Build(options);
    EXPECT_FALSE(report.ok);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("dir.x.ab"), std::string::npos);
    // Stale bundles are removed even though this build reported an error. Only the old .ab file
    // goes; a file of another type in the output folder is left alone.
    EXPECT_FALSE(fs::exists(out + "/gone.ab"));
    EXPECT_TRUE(fs::exists(out + "/notes.md"));

    // A source folder that does not exist makes the build fail rather than produce an empty
    // result.
    options.sourceDir = src + "/missing";
    EXPECT_FALSE(kindwater::tool::BundleBuilder::Build(options).ok);
}

// The build's data/assets links the source folders: a linked folder's assets keep the link's
// name in their paths, not the path the link resolves to.
TEST_F(BundleBuilderTest, LinkedFoldersKeepTheirNames) {
    const std::string elsewhere = kwtest::MakeTempDir("elsewhere");
    const std::string src = kwtest::MakeTempDir("linked");
    const std::string out = kwtest::MakeTempDir("out");
    std::ofstream(elsewhere + "/Table.txt") << "1|a";
    fs::create_directory_symlink(elsewhere, src + "/Config");
    // The source folder is passed with a trailing slash, which must not disturb the relative
    // paths: Config/Table.txt still becomes config.table.ab.
    auto report = kindwater::tool::BundleBuilder::Build({src + "/", out, kwtest::SimpleBundleName});
    ASSERT_TRUE(report.ok);
    EXPECT_EQ(report.bundles, (std::vector<std::string>{"config.table.ab", "AssetBundles"}));
}

// The game's sounds "UI/getItem" and "UI/getitem" are two assets whose bundle names differ only in
// case: they share one bundle and each loads under its own name.
TEST_F(BundleBuilderTest, PathsDifferingInCaseShareABundle) {
    const std::string src = kwtest::MakeTempDir("src");
    const std::string out = kwtest::MakeTempDir("out");
    std::ofstream(src + "/One.txt") << "upper";
    // The differing extensions keep these two files apart even on a file system that ignores case.
    std::ofstream(src + "/one.tsv") << "lower";
    // The string "one" in the template matches an asset path, which is enough to make ref.ab
    // depend on one.ab.
    std::ofstream(src + "/Ref.json") << R"({"name": "Ref", "note": "one"})";
    kindwater::tool::BundleBuilder::Options options{src, out, kwtest::SimpleBundleName};
    auto report = kindwater::tool::BundleBuilder::Build(options);
    ASSERT_TRUE(report.ok) << (report.errors.empty() ? "" : report.errors[0]);
    EXPECT_EQ(report.manifest.at("ref.ab"), std::vector<std::string>{"one.ab"});
    auto* bundle = kw::AssetBundle::LoadFromFile(out + "/one.ab");
    ASSERT_TRUE(bundle);
    // Asset names inside a bundle are matched with their case, unlike the lowercased bundle name,
    // so "One" and "one" must return different texts.
    auto* upper = bundle->LoadAsset<kw::TextAsset>("One");
    auto* lower = bundle->LoadAsset<kw::TextAsset>("one");
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->text(), "upper");
    EXPECT_EQ(lower->text(), "lower");
    bundle->Unload(true);
}

}  // namespace
