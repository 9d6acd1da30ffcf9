/*
 * Checks how sprites are found by an atlas/name path, with the same cases run once from a folder
 * and once from bundles. The first lookup loads an atlas and indexes its sprites, and m_atlasDict
 * keeps it for later lookups. A separate bundle-only fixture covers a kept atlas whose objects
 * have been destroyed.
 */
#include "src/res/AtlasManager.h"

#include <gtest/gtest.h>

#include "src/res/Atlas.h"
#include "tests/game/res/ResTestSupport.h"

namespace {
using kindwater::AtlasManager;
using kindwater::ResourceManager;
using kw::LogLevel;

class AtlasManagerTest : public kwtest::ResTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ResTest::SetUp();
        // The source is chosen before the first lookup, since an atlas already kept would go on
        // answering from the other one.
        Use(GetParam());
    }
    AtlasManager* am() { return AtlasManager::Instance(); }
};

TEST_P(AtlasManagerTest, FindsSpritesByAtlasAndName) {
    kw::Sprite* carp = AtlasManager::GetSprite("Items/carp");
    ASSERT_TRUE(carp);
    EXPECT_EQ(carp->name(), "carp");
    EXPECT_EQ(carp->rect(), (kw::Rect{0, 0, 32, 32}));
    ASSERT_TRUE(carp->texture());
    EXPECT_EQ(carp->texture()->width(), 64);
    // A sprite taken from a plain image, and a path with more parts than two.
    kw::Sprite* badge = AtlasManager::GetSprite("Items/badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->rect(), (kw::Rect{0, 0, 16, 16}));
    EXPECT_EQ(AtlasManager::GetSprite("Items/frog/ignored"), AtlasManager::GetSprite("Items/frog"));
    // Two nulls would also have compared equal above, so the frog itself is checked as well.
    EXPECT_TRUE(AtlasManager::GetSprite("Items/frog"));
    EXPECT_FALSE(AtlasManager::GetSprite("Itemscarp"));
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_P(AtlasManagerTest, AnAtlasIsLoadedAndIndexedOnce) {
    // Only the carp is asked for here. The frog found after the list is emptied can therefore come
    // only from the index built by this call.
    ASSERT_TRUE(AtlasManager::GetSprite("Items/carp"));
    ASSERT_EQ(am()->m_atlasDict.size(), 1u);
    kindwater::Atlas* atlas = am()->m_atlasDict.at("Items").Get();
    ASSERT_TRUE(atlas);
    // Were the atlas loaded or indexed again, the emptied list would lose the frog.
    atlas->sprites.clear();
    EXPECT_TRUE(AtlasManager::GetSprite("Items/frog"));
    EXPECT_EQ(am()->m_atlasDict.at("Items").Get(), atlas);
}

TEST_P(AtlasManagerTest, MissesAreLoggedAsTheGameSaysAndNotRemembered) {
    EXPECT_FALSE(AtlasManager::GetSprite("Items/toad"));
    // A sprite absent from a loaded atlas is an error that names the sprite alone. An absent
    // atlas, below, is only an info line and gives the whole path.
    ASSERT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_EQ(log().entries().back().message, "未找到图标toad");

    log().Clear();
    EXPECT_FALSE(AtlasManager::GetSprite("Nope/carp"));
    // A template without an Atlas component is a missing atlas too.
    EXPECT_FALSE(AtlasManager::GetSprite("Plain/carp"));
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
    EXPECT_TRUE(log().Contains(LogLevel::Info, "未找到图标Nope/carp"));
    EXPECT_TRUE(log().Contains(LogLevel::Info, "未找到图标Plain/carp"));
    // No empty entry stays behind, so a later lookup tries to load the atlas again.
    EXPECT_EQ(am()->m_atlasDict.count("Nope"), 0u);
    EXPECT_EQ(am()->m_atlasDict.count("Plain"), 0u);
}

TEST_P(AtlasManagerTest, SpriteListInAtlasOrderOrEmptyWithoutALog) {
    // The atlas's own order; sorted by name, badge would come first.
    EXPECT_EQ(am()->GetSpriteList("Items"), (std::vector<std::string>{"carp", "frog", "badge"}));
    log().Clear();
    EXPECT_TRUE(am()->GetSpriteList("Nope").empty());
    EXPECT_TRUE(log().entries().empty());
}

INSTANTIATE_TEST_SUITE_P(BothSources, AtlasManagerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bundles" : "Folder"; });

// An atlas whose bundle was released with its objects is loaded afresh, not read through a
// dangling component.
class AtlasManagerBundleTest : public kwtest::ResTest {};

TEST_F(AtlasManagerBundleTest, AnUnloadedAtlasIsLoadedAgain) {
    UseBundles();
    ASSERT_TRUE(AtlasManager::GetSprite("Items/carp"));
    ResourceManager::UnloadAllAssetBundles(true);
    // The key is still there, or at() would throw, but its handle now tests false. The next lookup
    // must therefore test the handle and not just the key.
    EXPECT_FALSE(AtlasManager::Instance()->m_atlasDict.at("Items"));
    kw::Sprite* carp = AtlasManager::GetSprite("Items/carp");
    ASSERT_TRUE(carp);
    EXPECT_TRUE(carp->texture());
}

}  // namespace
