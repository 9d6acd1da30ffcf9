/*
 * Checks scene loading, both immediate and in the background, and how object and component lookups
 * treat inactive objects. A small loader stands in for real scene data: the scene manager passes a
 * name to Prepare and hands the result to Build, which creates one root object. The tests then
 * look for that root by name to tell which scene is loaded. The loader is set again for each test,
 * after the engine set-up.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace {

// Empty component types, told apart by type alone, which give the lookups something to search for.
class Marker : public kw::Component {};
class Other : public kw::Component {};

// Builds a scene with one root named after the scene.
class NamedRootLoader : public kw::SceneLoader {
public:
    int prepared = 0;
    // Returning null means the scene cannot be loaded. The name travels to Build as an untyped
    // shared pointer, which still deletes it as a string.
    std::shared_ptr<void> Prepare(const std::string& name) override {
        if (name == "Missing") return nullptr;
        ++prepared;
        return std::make_shared<std::string>(name);
    }
    bool Build(const std::shared_ptr<void>& p, kw::Scene&) override {
        // The cast is valid only because Prepare made the object as a std::string; the two must
        // change together.
        kw::GameObject::Create(*static_cast<std::string*>(p.get()) + "Root")->AddComponent<Marker>();
        return true;
    }
};

class SceneTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        loader = std::make_shared<NamedRootLoader>();
        kw::SceneManager::SetLoader(loader);
    }
    std::shared_ptr<NamedRootLoader> loader;
};

TEST_F(SceneTest, ImmediateLoadReplacesSceneButKeepsSurvivors) {
    ASSERT_TRUE(kw::SceneManager::LoadScene("One"));
    auto* keeper = kw::GameObject::Create("Keeper");
    kw::GameObject::DontDestroyOnLoad(keeper);
    // Held as a Ref because the load of "Two" destroys this object, and a raw pointer could not be
    // tested afterwards.
    kw::Ref<kw::GameObject> one = kw::GameObject::Find("OneRoot");
    ASSERT_TRUE(one);
    ASSERT_TRUE(kw::SceneManager::LoadScene("Two"));
    EXPECT_FALSE(one);
    EXPECT_NE(kw::GameObject::Find("TwoRoot"), nullptr);
    EXPECT_EQ(kw::GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(kw::SceneManager::GetActiveScene()->name(), "Two");
    EXPECT_FALSE(kw::SceneManager::LoadScene("Missing"));
    EXPECT_EQ(kw::SceneManager::GetActiveScene()->name(), "Two") << "a failed load keeps the scene";
}

TEST_F(SceneTest, BackgroundLoadProgressesAcrossFrames) {
    kw::SceneManager::LoadScene("One");
    auto op = kw::SceneManager::LoadSceneAsync("Two");
    EXPECT_FALSE(op->isDone());
    std::vector<float> progress;
    int frames = 0;
    // The cap of 10 frames keeps a load that never finishes from hanging the test.
    while (!op->isDone() && frames < 10) {
        Frames(1);
        ++frames;
        progress.push_back(op->progress());
        if (!op->isDone()) {
            EXPECT_NE(kw::GameObject::Find("OneRoot"), nullptr) << "old scene stays until done";
        }
    }
    EXPECT_TRUE(op->isDone());
    // Three frames are expected: two report 0.5 and 0.9 while the old scene still stands, and the
    // third swaps the scenes and reports 1. The exact comparison also fixes the number of frames.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.9f, 1.f}));
    EXPECT_EQ(kw::GameObject::Find("OneRoot"), nullptr);
    EXPECT_NE(kw::GameObject::Find("TwoRoot"), nullptr);

    auto bad = kw::SceneManager::LoadSceneAsync("Missing");
    Frames(1);
    // A failed background load also ends as done, so waiting on isDone does not hang; the failure
    // shows in the log.
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "Missing"));
}

TEST_F(SceneTest, FindSkipsInactiveAndComponentLookupsHonourInactiveFlag) {
    auto* root = kw::GameObject::Create("Root");
    auto* hidden = kw::GameObject::Create("Hidden", root->transform());
    auto* deep = kw::GameObject::Create("Deep", hidden->transform());
    deep->AddComponent<Marker>();
    // Switching off Hidden also makes Deep inactive in the hierarchy, though Deep itself was not
    // touched. The lookups below rely on this.
    hidden->SetActive(false);
    hidden->AddComponent<Other>();
    EXPECT_EQ(kw::GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(kw::GameObject::Find("Root"), root);
    // The full path fails because of its inactive middle part, even though it names existing
    // objects.
    EXPECT_EQ(kw::GameObject::Find("Root/Hidden/Deep"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(deep->GetComponentInParent<Other>(), nullptr);
    // Passing true includes inactive objects. The search goes up from Deep and finds Other on its
    // parent Hidden.
    EXPECT_NE(deep->GetComponentInParent<Other>(true), nullptr);
    EXPECT_TRUE(kw::GameObject::FindObjectsOfType<Marker>().empty());
    hidden->SetActive(true);
    EXPECT_EQ(kw::GameObject::Find("Root/Hidden/Deep"), deep);
    EXPECT_EQ(kw::GameObject::FindObjectsOfType<Marker>().size(), 1u);
}

}  // namespace
