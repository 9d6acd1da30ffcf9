/*
 * Checks the order of a scene change through LoadManager: the Load scene, the requested scene, the
 * optional follow-up routine and last the completion callback. The fixture hooks the scene-loaded
 * callback of SceneManager and writes scene names into events, where the follow-up and the
 * completion add their own entries, so one vector holds the whole sequence. Booting loads scenes
 * too, so tests that boot clear events first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "src/core/GameBase.h"
#include "src/core/LoadManager.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

class LoadManagerTest : public kwtest::GameTest {
protected:
    void SetUp() override {
        kwtest::GameTest::SetUp();
        kw::SceneManager::OnSceneLoaded() = [this](kw::Scene* s) { events.push_back("scene " + s->name()); };
    }
    void TearDown() override {
        // The hook captures this fixture, so it is removed before the rest is torn down; a later
        // scene load would otherwise write into a destroyed object.
        kw::SceneManager::OnSceneLoaded() = nullptr;
        kwtest::GameTest::TearDown();
    }
    std::vector<std::string> events;
};

TEST_F(LoadManagerTest, PassesThroughLoadThenRunsTheFollowUpThenTheCompletion) {
    ASSERT_TRUE(BootToReady());
    events.clear();
    // The first entry names the active scene, which shows that the routine starts only once Main
    // is in place. The wait pulls its two entries apart, so a completion that did not wait for it
    // would land between them.
    auto followUp = [this]() -> kw::Routine {
        events.push_back("follow-up in " + kw::SceneManager::GetActiveScene()->name());
        co_await kw::Seconds(0.3f);
        events.push_back("follow-up done");
    };
    LoadManager::Instance()->LoadScene("Main", followUp, [this] { events.push_back("completed"); });

    Frames(20);  // the first half second shows the window over the old scene
    EXPECT_TRUE(events.empty());
    float highest = 0;
    for (int i = 0; i < 200; ++i) {  // the window fills and rests before it closes
        Frames(1);
        // Sampling stops once Main is loaded, because the later rise to 1 would hide the peak.
        if (events.empty() || events.back() == "scene Load")
            highest = std::max(highest, LoadManager::Instance()->LoadingTarget());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"scene Load", "scene Main", "follow-up in Main", "follow-up done",
                                                "completed"}));
    // The background load reports 0.9 at most before it is done: 0.9 × 0.3 of the bar.
    EXPECT_NEAR(highest, 0.27f, 1e-5f);
    EXPECT_FLOAT_EQ(LoadManager::Instance()->LoadingTarget(), 1.f);
    EXPECT_NE(GameBase::Instance(), nullptr) << "the load runs on the root, which survives it";
}

TEST_F(LoadManagerTest, WithoutFollowUpOrCompletionTheSceneStillChanges) {
    ASSERT_TRUE(BootToReady());
    events.clear();
    LoadManager::Instance()->LoadScene("Main");
    Frames(120);
    EXPECT_EQ(events, (std::vector<std::string>{"scene Load", "scene Main"}));
    EXPECT_EQ(kw::SceneManager::GetActiveScene()->name(), "Main");
}

// Without a boot there is no root to run the load on. The call logs an error that names the scene
// and drops the completion callback without calling it.
TEST_F(LoadManagerTest, WithoutARootNothingIsLoaded) {
    bool completed = false;
    LoadManager::Instance()->LoadScene("Main", {}, [&] { completed = true; });
    Frames(120);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "Main"));
}

}  // namespace
}  // namespace kindwater
