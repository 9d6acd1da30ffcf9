// Scenes load from <resources>/Scenes/<name>.json through the scene manager.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/DocumentSource.h"
#include "engine/data/JsonSceneLoader.h"
#include "tests/engine/data/TestTypes.h"
#include "tests/support/EngineTest.h"

namespace kwtest {
namespace {

using kw::GameObject;

class JsonSceneLoaderTest : public EngineTest {
protected:
    // Points the data path at the fixtures folder and installs the loader, so that scene names
    // resolve to documents there.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestTypes();
        Probe::Calls().clear();
        kw::Application::SetDataPath(std::string(KINDWATER_FIXTURES_DIR) + "/data");
        kw::JsonSceneLoader::Install();
    }
    // The loader, the document source and the data path are shared by the whole process, so all
    // three are put back even for tests that changed only some of them.
    void TearDown() override {
        kw::SceneManager::SetLoader(nullptr);
        kw::DocumentSource::Set(nullptr);
        kw::Application::SetDataPath("");
        EngineTest::TearDown();
    }
};

TEST_F(JsonSceneLoaderTest, LoadSceneBuildsTheRootsLiveWithReferencesAcrossRoots) {
    ASSERT_TRUE(kw::SceneManager::LoadScene("Start"));
    kw::Scene* scene = kw::SceneManager::GetActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "Start");
    ASSERT_EQ(scene->rootCount(), 2);
    GameObject* gameRoot = scene->roots()[0];
    GameObject* canvas = scene->roots()[1];
    EXPECT_EQ(gameRoot->name(), "GameRoot");
    EXPECT_EQ(canvas->name(), "Canvas");
    EXPECT_TRUE(canvas->IsLive());
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_EQ(canvas->transform()->AsRect()->sizeDelta(), kw::Vec2(1080, 1920));

    GameObject* logo = GameObject::Find("Canvas/Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->transform()->IsRect());
    // The two probes refer to each other across separate roots. The first root sees the logo in
    // its own Awake, so both roots must be complete before any object wakes.
    EXPECT_EQ(gameRoot->GetComponent<Probe>()->peerAtAwake, logo);
    EXPECT_EQ(logo->GetComponent<Probe>()->peerProbe.Get(), gameRoot->GetComponent<Probe>());
    EXPECT_EQ(Probe::Calls(),
              (std::vector<std::string>{"Awake GameRoot", "OnEnable GameRoot", "Awake Logo", "OnEnable Logo"}));
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
}

TEST_F(JsonSceneLoaderTest, MissingOrBrokenScenesFailAndKeepTheCurrentScene) {
    ASSERT_TRUE(kw::SceneManager::LoadScene("Start"));
    // Baseline for the check at the end: a failed load may neither drop objects of the current
    // scene nor leave new ones behind.
    const size_t live = kw::ObjectTable::LiveCount();
    log().Clear();

    EXPECT_FALSE(kw::SceneManager::LoadScene("Broken"));
    // The pointer starts with /1, the second root, so the failure comes after the first entry in
    // the list.
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error,
                               "Scenes/Broken.json: /1/children/0/components/0/value: expected a number"));
    EXPECT_FALSE(kw::SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "Scenes/Nowhere.json: no such scene"));

    EXPECT_EQ(kw::SceneManager::GetActiveScene()->name(), "Start");
    EXPECT_EQ(kw::ObjectTable::LiveCount(), live);
}

TEST_F(JsonSceneLoaderTest, DocumentSourceCanBeReplacedAndAsyncLoadsWork) {
    // The source is asked for the path without ".json", although error messages show the
    // extension. Returning nullopt means that there is no such document.
    kw::DocumentSource::Set([](const std::string& path) -> std::optional<std::string> {
        if (path == "Scenes/Load") return std::string(R"([{"name": "Loader"}])");
        return std::nullopt;
    });
    auto op = kw::SceneManager::LoadSceneAsync("Load");
    // The load completes over later frames. The limit of five makes a stuck load fail at the
    // assert below instead of hanging the run.
    for (int i = 0; i < 5 && !op->isDone(); ++i) Frames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(kw::SceneManager::GetActiveScene()->name(), "Load");
    EXPECT_NE(GameObject::Find("Loader"), nullptr);
}

}  // namespace
}  // namespace kwtest
