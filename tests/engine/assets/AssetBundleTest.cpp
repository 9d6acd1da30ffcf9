/*
 * Exercises the life of an asset bundle: opening it from a file, loading assets by name, and
 * unloading it with or without the objects it produced. The fixture builds real bundles from the
 * fixture assets before each test, so the loader reads what the builder writes. Synchronous calls
 * answer at once, while asynchronous requests are polled across frames. Damaged or absent files
 * must yield null and leave no bundle registered as loaded.
 */
#include "engine/assets/AssetBundle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace {

class AssetBundleTest : public kwtest::AssetTest {
protected:
    // The base setup must run first: it resets the asset system and registers the component type
    // that the fixture templates use, before the build reads them.
    void SetUp() override {
        AssetTest::SetUp();
        m_out = BuildFixtureBundles();
    }
    std::string m_out;
};

TEST_F(AssetBundleTest, LoadsItsAssetOnceAndReadsCompanionsFromTheArchive) {
    auto* bundle = kw::AssetBundle::LoadFromFile(m_out + "/sheets.items.ab");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetName(), "sheets.items.ab");
    EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"Items"});
    auto* tex = bundle->LoadAsset<kw::Texture>("Items");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 64);
    // Inside the bundle the asset goes by its short name "Items", yet its path keeps the folder,
    // "Sheets/Items".
    EXPECT_EQ(tex->path(), "Sheets/Items");
    EXPECT_TRUE(tex->GetSprite("carp"));
    EXPECT_EQ(bundle->LoadAsset("Items"), tex);
    EXPECT_FALSE(bundle->LoadAsset("Other"));
    // Loaded from the bundle, not the folder.
    EXPECT_FALSE(kw::Resources::IsLoaded("Sheets/Items"));
}

TEST_F(AssetBundleTest, UnloadWithOrWithoutItsObjects) {
    auto* a = kw::AssetBundle::LoadFromFile(m_out + "/config.levelcfg.ab");
    auto* b = kw::AssetBundle::LoadFromFile(m_out + "/root.ab");
    kw::Ref<kw::TextAsset> fromA(a->LoadAsset<kw::TextAsset>("LevelCfg"));
    kw::Ref<kw::TextAsset> fromB(b->LoadAsset<kw::TextAsset>("Root"));
    // Unload(true) destroys the objects, after which the raw pointers may not be touched. A Ref
    // can still be tested and turns false once its object is gone.
    kw::Ref<kw::AssetBundle> refA(a);
    ASSERT_TRUE(fromA && fromB);
    a->Unload(true);
    b->Unload(false);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(fromA);
    ASSERT_TRUE(fromB);
    EXPECT_EQ(fromB->text(), "root text");
    EXPECT_TRUE(kw::AssetBundle::GetAllLoadedAssetBundles().empty());
    // Unload(false) left this asset alive without a bundle. The sweep destroys it although fromB
    // still refers to it, so a Ref does not keep its object alive.
    kw::AssetBundle::UnloadOrphanedAssets();
    EXPECT_FALSE(fromB);
}

TEST_F(AssetBundleTest, AsyncLoadsCompleteInALaterFrame) {
    auto request = kw::AssetBundle::LoadFromFileAsync(m_out + "/root.ab");
    auto missing = kw::AssetBundle::LoadFromFileAsync(m_out + "/nothing.ab");
    EXPECT_FALSE(request->isDone());
    Frames(1);
    ASSERT_TRUE(request->isDone() && missing->isDone());
    ASSERT_TRUE(request->assetBundle());
    // A missing file still completes its request; only the null bundle tells failure from success.
    EXPECT_FALSE(missing->assetBundle());

    auto assetRequest = request->assetBundle()->LoadAssetAsync("Root");
    EXPECT_FALSE(assetRequest->isDone());
    Frames(1);
    ASSERT_TRUE(assetRequest->asset());
    EXPECT_EQ(assetRequest->asset()->name(), "Root");

    // The bundle goes before its asset is read: the answer is nothing.
    auto late = request->assetBundle()->LoadAssetAsync("Root");
    request->assetBundle()->Unload(true);
    Frames(1);
    EXPECT_TRUE(late->isDone());
    EXPECT_FALSE(late->asset());
}

TEST_F(AssetBundleTest, DamagedBundleFilesGiveNothingAndAnError) {
    const std::string dir = kwtest::MakeTempDir("damaged");
    std::ofstream(dir + "/text.ab") << "this is no archive";
    // A real archive without an index.
    std::string bytes;
    {
        std::ifstream in(m_out + "/root.ab", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Keeping the first half of the bytes preserves the archive's beginning and loses its end.
    std::ofstream(dir + "/cut.ab", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    for (const char* name : {"text.ab", "cut.ab"}) {
        // Clearing the log for each file makes the count of one apply to that file alone.
        log().Clear();
        EXPECT_FALSE(kw::AssetBundle::LoadFromFile(dir + "/" + name)) << name;
        EXPECT_EQ(log().Count(kw::LogLevel::Error), 1) << name;
    }
    EXPECT_FALSE(kw::AssetBundle::LoadFromFile(dir + "/absent.ab"));
    EXPECT_TRUE(kw::AssetBundle::GetAllLoadedAssetBundles().empty());
}

}  // namespace
