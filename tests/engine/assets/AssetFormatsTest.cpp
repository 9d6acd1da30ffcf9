/*
 * Pins down the naming rules that turn file names and asset paths into each other. A file's
 * extension decides its kind and its stem, a path without extension is resolved to a file below a
 * root, and a sprite reference splits at its colon. These are plain static calls on strings and
 * the fixture folder, so no engine is started.
 */
#include "engine/assets/AssetFormats.h"

#include <gtest/gtest.h>

#include "tests/engine/assets/AssetTestSupport.h"

namespace {
using kw::AssetFormats;
using Kind = kw::AssetFormats::Kind;

TEST(AssetFormatsTest, ExtensionDecidesTheKind) {
    // Compound extensions win over their last part: "Items.atlas.json" is an Atlas with stem
    // "Items", not a Template with stem "Items.atlas". An unknown file keeps its whole name as the
    // stem, and so does ".json", which has nothing before the extension.
    const struct {
        const char* file;
        Kind kind;
        const char* stem;
    } cases[] = {
        {"LevelCfg.txt", Kind::Text, "LevelCfg"},       {"Terms.tsv", Kind::Text, "Terms"},
        {"MainUI.json", Kind::Template, "MainUI"},       {"Items.atlas.json", Kind::Atlas, "Items"},
        {"Grey.mat.json", Kind::Material, "Grey"},       {"Fish.controller.json", Kind::Controller, "Fish"},
        {"Badge.png", Kind::Texture, "Badge"},           {"click.wav", Kind::Audio, "click"},
        {"main.ogg", Kind::Audio, "main"},               {"Gold.ttf", Kind::FontFile, "Gold"},
        {"Gold.otf", Kind::FontFile, "Gold"},            {"PlayGold.fontref", Kind::FontRef, "PlayGold"},
        {"AssetBundleManifest.manifest", Kind::Manifest, "AssetBundleManifest"},
        {"README.md", Kind::Unknown, "README.md"},       {".json", Kind::Unknown, ".json"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(AssetFormats::KindOf(c.file), c.kind) << c.file;
        EXPECT_EQ(AssetFormats::StemOf(c.file), c.stem) << c.file;
    }
}

TEST(AssetFormatsTest, FindsTheFileOfAPathAndRefusesPathsThatLeaveTheRoot) {
    const std::string root = kwtest::FixtureAssets();
    EXPECT_EQ(AssetFormats::FindFile(root, "Config/LevelCfg"), "Config/LevelCfg.txt");
    // The atlas document wins over the image it names, which shares its path.
    EXPECT_EQ(AssetFormats::FindFile(root, "Sheets/Items"), "Sheets/Items.atlas.json");
    EXPECT_EQ(AssetFormats::FindFile(root, "Sheets/Badge"), "Sheets/Badge.png");
    EXPECT_FALSE(AssetFormats::FindFile(root, "Config/Missing"));
    // A path is refused by its form, not by where it would end up: "Config/../Root" stays inside
    // the root and is still rejected.
    for (const char* bad : {"", "/etc/passwd", "../assets/Root", "Config/../Root", "Config//LevelCfg", "Config\\LevelCfg", "./Root"})
        EXPECT_FALSE(AssetFormats::IsSafeRelativePath(bad)) << bad;
    // One level above Config there is an asset named Root, so an empty answer comes from the
    // refusal and not from a missing file.
    EXPECT_FALSE(AssetFormats::FindFile(root + "/Config", "../Root"));
}

TEST(AssetFormatsTest, SplitsASpriteReference) {
    EXPECT_EQ(AssetFormats::SplitSubAsset("Sheets/Items:carp"), std::make_pair(std::string("Sheets/Items"), std::string("carp")));
    // Without a colon the whole text is the path and the sprite name is empty.
    EXPECT_EQ(AssetFormats::SplitSubAsset("Sheets/Items"), std::make_pair(std::string("Sheets/Items"), std::string()));
}

}  // namespace
