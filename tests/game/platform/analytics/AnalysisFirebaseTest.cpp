/*
 * Checks how analytics comes up when the platform's dependency check answers late, or answers that
 * the platform cannot be used. FirebaseApp is state shared by the whole process, so it is reset
 * around each test and configured before the check can start. One test boots the game once per
 * answer, the other runs Init on a bare object to pin down the frame in which it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/services/FirebaseApp.h"
#include "src/core/GameBase.h"
#include "src/platform/analytics/AnalysisFirebase.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

using kw::DependencyStatus;

class AnalysisFirebaseTest : public kwtest::GameTest {
protected:
    void SetUp() override {
        kwtest::GameTest::SetUp();
        kw::FirebaseApp::Reset();
    }
    void TearDown() override {
        kw::FirebaseApp::Reset();
        kwtest::GameTest::TearDown();
    }
    // Null means either no root yet or another adapter serving analytics, so callers check it
    // before use.
    static AnalysisFirebase* Holder() {
        GameBase* root = GameBase::Instance();
        return root ? dynamic_cast<AnalysisFirebase*>(root->AnalysisHolder.Get()) : nullptr;
    }
};

// The whole start-up, on each answer of the platform: the game is ready either way, and only
// a usable platform gives the app object.
TEST_F(AnalysisFirebaseTest, StartUpFinishesWhateverTheCheckAnswers) {
    for (const DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableOther,
                                          DependencyStatus::UnavilableMissing}) {
        SCOPED_TRACE(kw::DependencyStatusName(status));
        // Each status gets a game of its own. The pairs stay balanced: this closes the set-up made
        // by the framework or the previous pass, and the framework closes the last.
        TearDown();
        SetUp();
        kw::FirebaseApp::Configure({status, 0.5f});
        ASSERT_TRUE(BootToReady());
        ASSERT_NE(Holder(), nullptr) << "the Start scene serves analytics through AnalysisFirebase";
        // One second at 60 frames a second, twice the configured delay of 0.5.
        Frames(60);
        const bool usable = status == DependencyStatus::Available;
        EXPECT_EQ(Holder()->App, usable ? kw::FirebaseApp::DefaultInstance() : nullptr);
        EXPECT_EQ(log().Count(kw::LogLevel::Info, AnalysisFirebase::kAvailableLog), usable ? 1 : 0);
        EXPECT_EQ(log().Count(kw::LogLevel::Error, std::string(AnalysisFirebase::kUnresolvedLog) +
                                                       kw::DependencyStatusName(status)),
                  usable ? 0 : 1);
    }
}

// Init ends in the frame the check starts, one frame after it began, however long the check
// then takes; the answer comes later.
TEST_F(AnalysisFirebaseTest, InitEndsOneFrameInWithoutWaitingForTheAnswer) {
    for (const DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableUpdating}) {
        SCOPED_TRACE(kw::DependencyStatusName(status));
        kw::FirebaseApp::Reset();
        kw::FirebaseApp::Configure({status, 30.f});
        kw::GameObject* go = kw::GameObject::Create("Analysis");
        auto* holder = go->AddComponent<AnalysisFirebase>();
        kw::Routine init = holder->Init();
        const kw::RoutineHandle handle = holder->StartRoutine(std::move(init));
        // Creating and starting the routine does not begin the check yet; the first frame does.
        EXPECT_EQ(kw::FirebaseApp::ChecksStarted(), 0);
        Frames(1);
        EXPECT_EQ(kw::FirebaseApp::ChecksStarted(), 1);
        EXPECT_FALSE(kw::RoutineScheduler::IsRunning(handle));
        EXPECT_EQ(holder->App, nullptr);
        // 31 steps of one second go past the 30 second delay, so the answer is in.
        Frames(31, 1.f);
        EXPECT_EQ(holder->App != nullptr, status == DependencyStatus::Available);
        kw::GameObject::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace kindwater
