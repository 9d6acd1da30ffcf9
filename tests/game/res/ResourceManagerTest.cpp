/*
 * Checks how the resource manager loads, counts and releases assets, both from the plain folder
 * and from bundles built for the test. Each test picks a source, drives the static load and unload
 * calls, and then reads the manager's own maps together with the engine's list of bundles, so a
 * wrong count and a second copy are both seen. Asynchronous calls only store a request, so those
 * tests run frames before they look at the answers. The parameterised suite at the end repeats the
 * behaviour that must be the same for both sources.
 */
#include "src/res/ResourceManager.h"

#include <gtest/gtest.h>

#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/game/res/ResTestSupport.h"

namespace {
using kindwater::ResConst;
using kindwater::ResourceManager;
using kw::LogLevel;

// Carries no state; it exists because routines are started on a component.
struct Host : kw::Component {};

class ResourceManagerTest : public kwtest::ResTest {};

TEST_F(ResourceManagerTest, NamingRuleAndBundleFolder) {
    // Slashes become dots, letters are lowered and ".ab" is added unless it is there in any case,
    // so "MainUI.AB" ends as "mainui.ab" and not "mainui.ab.ab". Only the exact spelling
    // "AssetBundles", the manifest's bundle, passes unchanged; "assetbundles" is treated like any
    // other name.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"assets.resources.System/UI/MainUI", "assets.resources.system.ui.mainui.ab"},
        {"assets.resources.Config/LevelCfg", "assets.resources.config.levelcfg.ab"},
        {"assets.resources.Root", "assets.resources.root.ab"},
        {"assets.resources.system.ui.MainUI.AB", "assets.resources.system.ui.mainui.ab"},
        {"assets.resources.system.ui.mainui.ab", "assets.resources.system.ui.mainui.ab"},
        {"AssetBundles", "AssetBundles"},
        {"assetbundles", "assetbundles.ab"},
        {"Asset/Bundles", "asset.bundles.ab"},
    };
    for (auto& c : cases) EXPECT_EQ(rm()->GetRealAssetPath(c.in), c.out) << c.in;

    kw::Application::SetDataPath("/opt/kindwater/data");
    EXPECT_EQ(ResConst::DataPath(), "/opt/kindwater/data/StreamingAssets/AssetBundles/");
    EXPECT_EQ(ResConst::GetRelativePath(), "file:///opt/kindwater/data/StreamingAssets/AssetBundles/");
}

TEST_F(ResourceManagerTest, BuiltInModeIsTheEngineLoadOfTheSamePathAndReleasesNothing) {
    UseFolder();
    kw::Asset* table = ResourceManager::LoadPrefabSync<kw::Asset>("Config/LevelCfg");
    ASSERT_TRUE(table);
    // The same pointer, not just equal content: folder mode hands out the engine's own loaded
    // object.
    EXPECT_EQ(table, kw::Resources::Load("Config/LevelCfg"));
    EXPECT_EQ(ResourceManager::LoadPrefabSync<kw::TextAsset>("Config", "LevelCfg"), nullptr);  // the path is the whole path
    kw::Ref<kw::Asset> ref(table);
    ResourceManager::UnloadAssetBundle("Config/LevelCfg", true);
    // Even the thorough form leaves the table alive, because in folder mode no bundle is held that
    // could take it along.
    ResourceManager::UnloadAllAssetBundles(true);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(rm()->m_LoadedAssetBundles.empty());
    EXPECT_FALSE(ResourceManager::LoadPrefabSync("Config/Missing"));
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(ResourceManagerTest, BundleModeReadsTheNamedBundleAndItsAsset) {
    UseBundles();
    EXPECT_TRUE(log().Contains(LogLevel::Info, "从ab包中加载"));
    ASSERT_TRUE(rm()->m_AssetBundleManifest);
    // The manifest's bundle stays in the same map as the others, so tests that check the map's
    // size must count it.
    EXPECT_EQ(rm()->m_LoadedAssetBundles.count("AssetBundles"), 1u);

    auto* table = ResourceManager::LoadPrefabSync<kw::TextAsset>("Config/LevelCfg");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->text(), "1|凡人|0\n2|居士|100\n");
    EXPECT_EQ(Count("Config/LevelCfg"), 1);
    // Shows that the asset came out of the bundle and was not loaded through the engine's
    // Resources path.
    EXPECT_FALSE(kw::Resources::IsLoaded("Config/LevelCfg"));

    // Without a '/', the path is both the bundle path and the asset name.
    auto* root = ResourceManager::LoadPrefabSync<kw::TextAsset>("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(), "root text");
    EXPECT_EQ(Count("Root"), 1);

    EXPECT_FALSE(ResourceManager::LoadPrefabSync("Config/Missing"));
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(ResourceManagerTest, LoadingAgainKeepsTheCountAtOneAndOneReleaseUnloads) {
    UseBundles();
    kw::Ref<kw::Asset> table(ResourceManager::LoadPrefabSync<kw::Asset>("Config/LevelCfg"));
    ResourceManager::LoadPrefabSync("Config/LevelCfg");
    kw::Object* async = nullptr;
    ResourceManager::LoadPrefabAsync("Config/LevelCfg", [&](kw::Object* a) { async = a; });
    Frames(2);
    EXPECT_EQ(async, table.Get());
    // Three loads have been made, two synchronous and one asynchronous, yet there is one hold. A
    // caller therefore does not pair each load with a release; the single release below unloads
    // the bundle.
    EXPECT_EQ(Count("Config/LevelCfg"), 1);

    ResourceManager::UnloadAssetBundle("Config/LevelCfg", true);
    EXPECT_EQ(Count("Config/LevelCfg"), -1);
    EXPECT_EQ(EngineCopies("Config/LevelCfg"), 0);
    EXPECT_FALSE(table);  // thorough: the objects went with it

    kw::Ref<kw::Asset> again(ResourceManager::LoadPrefabSync<kw::Asset>("Config/LevelCfg"));
    ResourceManager::UnloadAssetBundle("Config/LevelCfg", false);
    EXPECT_EQ(Count("Config/LevelCfg"), -1);
    EXPECT_TRUE(again);  // not thorough: the loaded asset stays alive
}

TEST_F(ResourceManagerTest, DependenciesAreLoadedAndReleasedWithTheBundle) {
    UseBundles();
    auto* proto = ResourceManager::LoadPrefabSync<kw::GameObject>("System/UI/MainUI");
    ASSERT_TRUE(proto);
    EXPECT_EQ(Count("System/UI/MainUI"), 1);
    EXPECT_EQ(Count("Atlases/Items"), 1);
    // Loaded as a dependency of the atlas, then held once more by the window.
    EXPECT_EQ(Count("Sheets/Items"), 2);
    EXPECT_EQ(Count("Sheets/Badge"), 2);

    // The template's reference resolves from the already loaded bundle without another hold.
    auto* holder = proto->transform()->Find("Icons")->gameObject()->GetComponent<kwtest::ResTestHolder>();
    ASSERT_TRUE(holder);
    // This load finds the atlas bundle already there and adds no hold, so the count checked next
    // is still 1.
    EXPECT_EQ(holder->asset.Get(), ResourceManager::LoadPrefabSync<kw::Asset>("Atlases/Items"));
    EXPECT_EQ(Count("Atlases/Items"), 1);

    // One release unwinds the whole tree. For Sheets/Items, the window's own hold goes (2 to 1),
    // and the atlas, falling from 1 to 0, gives up its hold as well (1 to 0), so the sheet is
    // unloaded too.
    ResourceManager::UnloadAssetBundle("System/UI/MainUI", true);
    for (const char* p : {"System/UI/MainUI", "Atlases/Items", "Sheets/Items", "Sheets/Badge"}) EXPECT_EQ(Count(p), -1) << p;
    EXPECT_EQ(rm()->m_LoadedAssetBundles.size(), 1u);  // the manifest
    EXPECT_TRUE(rm()->m_Dependencies.empty());
}

TEST_F(ResourceManagerTest, ADependencyAlreadyLoadedIsHeldOnceMoreAndKeptOnRelease) {
    UseBundles();
    ResourceManager::LoadPrefabSync("Sheets/Items");
    auto* mat = ResourceManager::LoadPrefabSync<kw::Material>("Materials/Grey");
    ASSERT_TRUE(mat);
    // One hold comes from the direct load above and one from the material that depends on the
    // sheet.
    EXPECT_EQ(Count("Sheets/Items"), 2);
    EXPECT_EQ(mat->GetTexture("_MainTex"), ResourceManager::LoadPrefabSync("Sheets/Items"));
    ResourceManager::UnloadAssetBundle("Materials/Grey", true);
    EXPECT_EQ(Count("Materials/Grey"), -1);
    // Only the material's hold went, 2 to 1; the direct load still keeps the sheet.
    EXPECT_EQ(Count("Sheets/Items"), 1);
}

// A dependency released to nothing while its dependent is held: loading the dependent again
// brings the dependency back and never makes a second copy of the dependent.
TEST_F(ResourceManagerTest, AHeldBundleWhoseDependencyWentIsMendedNotReadTwice) {
    UseBundles();
    ResourceManager::LoadPrefabSync("Sheets/Items");
    auto* mat = ResourceManager::LoadPrefabSync("Materials/Grey");
    ResourceManager::UnloadAssetBundle("Sheets/Items", false);
    // The first release takes the count from 2 to 1 and this one from 1 to 0, which unloads the
    // sheet although the material that needs it is still held.
    ResourceManager::UnloadAssetBundle("Sheets/Items", false);
    ASSERT_EQ(Count("Sheets/Items"), -1);
    // The material's bundle is still in memory, but the lookup gives null for a bundle with a
    // dependency that is not loaded.
    EXPECT_FALSE(rm()->GetLoadedAssetBundle(Bundle("Materials/Grey")));

    // The same pointer as before shows that the held bundle was used again; a second read would
    // have produced another object.
    EXPECT_EQ(ResourceManager::LoadPrefabSync("Materials/Grey"), mat);
    EXPECT_EQ(EngineCopies("Materials/Grey"), 1);
    EXPECT_EQ(Count("Materials/Grey"), 1);
    EXPECT_EQ(Count("Sheets/Items"), 1);
    EXPECT_TRUE(rm()->GetLoadedAssetBundle(Bundle("Materials/Grey")));
}

TEST_F(ResourceManagerTest, AsyncLoadsOfOneBundleShareOneReadAndAnswerInOrder) {
    UseBundles();
    std::vector<std::pair<int, kw::Object*>> answers;
    ResourceManager::LoadPrefabAsync("Config/LevelCfg", [&](kw::Object* a) { answers.push_back({1, a}); });
    ResourceManager::LoadPrefabAsync("Config/LevelCfg", [&](kw::Object* a) { answers.push_back({2, a}); });
    // The second call finds the pending request and adds its callback there, so there is one
    // request with two actions.
    ASSERT_EQ(rm()->m_LoadRequests.size(), 1u);
    EXPECT_EQ(rm()->m_LoadRequests.begin()->second.action.size(), 2u);
    // The message is logged for each call, not for each read, hence two.
    EXPECT_EQ(log().Count(LogLevel::Info, "加载数据assets.resources.Config/LevelCfg"), 2);
    Frames(3);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].first, 1);
    EXPECT_EQ(answers[1].first, 2);
    ASSERT_TRUE(answers[0].second);
    EXPECT_EQ(answers[0].second, answers[1].second);
    EXPECT_TRUE(rm()->m_LoadRequests.empty());
    EXPECT_EQ(EngineCopies("Config/LevelCfg"), 1);
    EXPECT_EQ(Count("Config/LevelCfg"), 1);
}

TEST_F(ResourceManagerTest, ASyncLoadOvertakesAPendingAsyncLoad) {
    UseBundles();
    kw::Object* async = nullptr;
    bool answered = false;
    ResourceManager::LoadPrefabAsync("Config/LevelCfg", [&](kw::Object* a) {
        async = a;
        answered = true;
    });
    // Completes inside the call, while the asynchronous request is still waiting in
    // m_LoadRequests.
    kw::Object* sync = ResourceManager::LoadPrefabSync("Config/LevelCfg");
    ASSERT_TRUE(sync);
    EXPECT_EQ(Count("Config/LevelCfg"), 1);
    // When the pending load resumes, it finds the bundle already loaded, logs that it was
    // overtaken and answers with that bundle's asset. It adds neither a hold nor a second copy, as
    // the checks below show.
    Frames(3);
    EXPECT_TRUE(log().Contains(LogLevel::Info,
                               "异步加载被同步加载打断,直接获取读取同步加载的资源 assets.resources.config.levelcfg.ab"));
    EXPECT_TRUE(answered);
    EXPECT_EQ(async, sync);
    EXPECT_EQ(Count("Config/LevelCfg"), 1);
    EXPECT_EQ(EngineCopies("Config/LevelCfg"), 1);
    EXPECT_TRUE(rm()->m_LoadRequests.empty());
}

TEST_F(ResourceManagerTest, AsyncDependenciesLoadBeforeTheAnswer) {
    UseBundles();
    kw::Object* answer = nullptr;
    ResourceManager::LoadPrefabAsync("Materials/Grey", [&](kw::Object* a) { answer = a; });
    Frames(4);
    // dynamic_cast of null gives null, so this one check covers both a missing answer and one of
    // the wrong type.
    ASSERT_TRUE(dynamic_cast<kw::Material*>(answer));
    EXPECT_EQ(Count("Materials/Grey"), 1);
    EXPECT_EQ(Count("Sheets/Items"), 1);
    ResourceManager::UnloadAssetBundle("Materials/Grey", true);
    // The material was the sheet's only holder, so its release took the count from 1 to 0.
    EXPECT_EQ(Count("Sheets/Items"), -1);
}

TEST_F(ResourceManagerTest, DependenciesAskedForBeforeTheManifest) {
    // Without Init there is no manifest to look dependencies up in. The synchronous load logs that
    // as an error but still returns the asset.
    UseBundles(/*initialise=*/false);
    EXPECT_TRUE(ResourceManager::LoadPrefabSync<kw::Asset>("Config/LevelCfg"));
    EXPECT_TRUE(log().Contains(LogLevel::Error,
                               "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()"));
    // The asynchronous path goes on as if they had loaded.
    log().Clear();
    kw::Object* answer = nullptr;
    ResourceManager::LoadPrefabAsync("Root", [&](kw::Object* a) { answer = a; });
    Frames(3);
    EXPECT_TRUE(answer);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(ResourceManagerTest, AReleaseDuringTheReadLowersTheCountButUnloadsNothing) {
    UseBundles();
    // Starts a read with no callback, only to leave a request pending for this bundle.
    rm()->LoadAssetBundleAsync(std::string(ResConst::ASSETS_LOAD_PREFIX) + "Root", nullptr, ResourceManager::LoadType::Plain);
    // Overtakes that read, so the bundle is loaded with a count of 1 while the request is still
    // open.
    ResourceManager::LoadPrefabSync("Root");
    // The count falls from 1 to 0, but the open request keeps the bundle from being unloaded, and
    // the result says so.
    EXPECT_FALSE(rm()->UnloadAssetBundleInternal(Bundle("Root"), true));
    EXPECT_EQ(Count("Root"), 0);
    Frames(2);
    // The end of the read neither takes the hold back nor catches up on the unload; the bundle
    // stays loaded at 0.
    EXPECT_EQ(Count("Root"), 0);
    EXPECT_EQ(EngineCopies("Root"), 1);

    // Sweeps up such bundles: one at 0 goes even when the call is not thorough.
    ResourceManager::UnloadAllAssetBundles(false);
    EXPECT_EQ(Count("Root"), -1);
    EXPECT_TRUE(log().Contains(LogLevel::Info, "卸载了assets.resources.root.ab"));
}

TEST_F(ResourceManagerTest, UnloadAllKeepsHeldBundlesUnlessThoroughAndNeverTheManifest) {
    UseBundles();
    kw::Ref<kw::Asset> table(ResourceManager::LoadPrefabSync<kw::Asset>("Config/LevelCfg"));
    kw::Ref<kw::Asset> root(ResourceManager::LoadPrefabSync<kw::Asset>("Root"));
    // Writes the count directly, because an ordinary release that reaches 0 would unload the
    // bundle at once and leave nothing for the sweep to find.
    rm()->m_LoadedAssetBundles[Bundle("Root")]->m_ReferencedCount = 0;

    // Here false decides which bundles go, not what happens to their objects: held ones stay, and
    // one at 0 is unloaded together with its assets. In UnloadAssetBundle, false keeps the assets
    // alive.
    ResourceManager::UnloadAllAssetBundles(false);
    EXPECT_TRUE(log().Contains(LogLevel::Info, "assets.resources.config.levelcfg.ab引用数1"));
    EXPECT_TRUE(log().Contains(LogLevel::Info, "卸载了assets.resources.root.ab"));
    EXPECT_EQ(Count("Config/LevelCfg"), 1);
    EXPECT_EQ(Count("Root"), -1);
    EXPECT_FALSE(root);  // unloaded with its objects

    ResourceManager::UnloadAllAssetBundles(true);
    EXPECT_EQ(Count("Config/LevelCfg"), -1);
    EXPECT_FALSE(table);
    EXPECT_EQ(rm()->m_LoadedAssetBundles.count("AssetBundles"), 1u);
    EXPECT_TRUE(rm()->m_AssetBundleManifest);
    EXPECT_FALSE(log().Contains(LogLevel::Info, "卸载了AssetBundles"));
}

TEST_F(ResourceManagerTest, AMissingNameIsAnError) {
    UseBundles();
    EXPECT_FALSE(rm()->GetLoadedAssetBundle(""));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "ab name error"));
}

// What must hold whichever source serves the assets.
class ResourceManagerModesTest : public kwtest::ResTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ResTest::SetUp();
        // Must follow the base set-up, which saves the old data path before Use changes it and
        // resets the manager that Use then configures.
        Use(GetParam());
    }
};

TEST_P(ResourceManagerModesTest, AsyncAnswersComeAfterTheCallReturnsEvenWhenLoaded) {
    ASSERT_TRUE(ResourceManager::LoadPrefabSync<kw::Asset>("Config/LevelCfg"));
    kw::Object* answer = nullptr;
    bool answered = false, missing = false, missingAnswered = false;
    ResourceManager::LoadPrefabAsync("Config/LevelCfg", [&](kw::Object* a) {
        answer = a;
        answered = true;
    });
    ResourceManager::LoadPrefabAsync("Config/Missing", [&](kw::Object* a) {
        // Turns true only if an object arrives, so false at the end, together with
        // missingAnswered, means that the callback ran with null.
        missing = a != nullptr;
        missingAnswered = true;
    });
    // Callers can rely on the callback not running inside the call, even for an asset that is
    // already loaded.
    EXPECT_FALSE(answered);
    EXPECT_FALSE(missingAnswered);
    Frames(3);
    EXPECT_TRUE(answered && missingAnswered);
    EXPECT_EQ(answer, ResourceManager::LoadPrefabSync<kw::Asset>("Config/LevelCfg"));
    EXPECT_FALSE(missing);
}

TEST_P(ResourceManagerModesTest, AllocObjectMakesAFreshInstanceOrLogsTheMiss) {
    kw::GameObject* a = ResourceManager::AllocObjectSync("System/UI/Lonely");
    kw::GameObject* b = ResourceManager::AllocObjectSync("System/UI/Lonely");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Lonely(Clone)");
    EXPECT_TRUE(a->IsLive());
    EXPECT_EQ(a->transform()->parent(), nullptr);

    EXPECT_FALSE(ResourceManager::AllocObjectSync("System/UI/Nope"));
    // The message holds the whole path and then its last part, the asset name.
    EXPECT_TRUE(log().Contains(LogLevel::Error, "生成对象为空System/UI/Nope Nope"));
    // A text is no template: nothing, but no miss either.
    log().Clear();
    // The asset loads, but it is not a GameObject, so there is nothing to instantiate.
    EXPECT_FALSE(ResourceManager::AllocObjectSync("Config/LevelCfg"));
    EXPECT_EQ(log().Count(LogLevel::Error), 0);

    kw::GameObject* async = nullptr;
    bool missAnswered = false;
    ResourceManager::AllocObjectAsync("System/UI/Lonely", [&](kw::GameObject* go) { async = go; });
    // Stays false if the callback never runs, so the later check proves both an answer and a null
    // one.
    ResourceManager::AllocObjectAsync("System/UI/Nope", [&](kw::GameObject* go) { missAnswered = go == nullptr; });
    Frames(3);
    ASSERT_TRUE(async);
    EXPECT_EQ(async->name(), "Lonely(Clone)");
    EXPECT_TRUE(missAnswered);
    // Unlike the synchronous form, the asynchronous one reports a miss only through its null
    // answer and logs no error.
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_P(ResourceManagerModesTest, CheckPrefabAsyncEndsOnceAnsweredAndLogsAMiss) {
    auto* host = kw::GameObject::Create("host")->AddComponent<Host>();
    auto found = host->StartRoutine(ResourceManager::CheckPrefabAsync("Config/LevelCfg"));
    auto lost = host->StartRoutine(ResourceManager::CheckPrefabAsync("Config/Missing"));
    EXPECT_TRUE(kw::RoutineScheduler::IsRunning(found));
    Frames(5);
    EXPECT_FALSE(kw::RoutineScheduler::IsRunning(found));
    EXPECT_FALSE(kw::RoutineScheduler::IsRunning(lost));
    // Two checks ran and one error was logged, so the asset that was found adds none.
    EXPECT_EQ(log().Count(LogLevel::Error, "未找到资源"), 1);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "未找到资源Config/Missing"));
}

// Runs each test of the suite twice, false for the folder and true for bundles; the lambda
// supplies the ending of the test's name, "Folder" or "Bundles", in place of an index.
INSTANTIATE_TEST_SUITE_P(BothSources, ResourceManagerModesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bundles" : "Folder"; });

}  // namespace
