#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogSink.h"
#include "engine/services/FirebaseApp.h"
#include "engine/services/FirebaseSettings.h"
#include "tests/support/EngineTest.h"

namespace kw {
namespace {

class FirebaseAppTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        kwtest::EngineTest::SetUp();
        FirebaseApp::Reset();
    }
    void TearDown() override {
        FirebaseApp::Reset();
        kwtest::EngineTest::TearDown();
    }
};

TEST_F(FirebaseAppTest, EveryStatusNameIsReadAndBadValuesKeepTheDefaults) {
    for (const char* name : {"Available", "UnavailableDisabled", "UnavailableInvalid", "UnavilableMissing",
                             "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating",
                             "UnavailableOther"}) {
        SCOPED_TRACE(name);
        const auto s = FirebaseSettings::FromText(
            std::string(R"({"Firebase": {"DependencyStatus": ")") + name + R"(", "CheckSeconds": 2}})", "t");
        EXPECT_STREQ(DependencyStatusName(s.status), name);
        EXPECT_EQ(s.checkSeconds, 2.f);
    }
    const struct {
        const char* text;
        bool error;
    } cases[] = {
        {R"({"Firebase": {"DependencyStatus": "UnavailableMissing"}})", true},  // the platform spells it otherwise
        {R"({"Firebase": {"DependencyStatus": 3}})", true},
        {R"({"Firebase": {"CheckSeconds": -1}})", true},
        {R"({"Firebase": {"CheckSeconds": "soon"}})", true},
        {R"({"Firebase": []})", true},
        {"not json", true},
        {"{}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log().Clear();
        const auto s = FirebaseSettings::FromText(c.text, "t");
        EXPECT_EQ(s.status, DependencyStatus::Available);
        EXPECT_EQ(s.checkSeconds, 0.5f);
        EXPECT_EQ(log().Count(LogLevel::Error) > 0, c.error);
    }
    log().Clear();
    EXPECT_EQ(FirebaseSettings::FromFile(kwtest::MakeTempDir("firebase") + "/none.json").status,
              DependencyStatus::Available);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "No platform settings"));
}

TEST_F(FirebaseAppTest, TheCheckAnswersItsSetStatusOnceAfterItsTime) {
    FirebaseApp::Configure({DependencyStatus::UnavailablePermission, 1.f});
    std::vector<DependencyStatus> answers;
    FirebaseApp::CheckAndFixDependenciesAsync([&](DependencyStatus s) { answers.push_back(s); });
    EXPECT_EQ(FirebaseApp::ChecksStarted(), 1);
    Frames(3, 0.25f);
    EXPECT_TRUE(answers.empty());
    Frames(1, 0.25f);
    Frames(4, 0.25f);
    EXPECT_EQ(answers, std::vector<DependencyStatus>{DependencyStatus::UnavailablePermission});
    EXPECT_EQ(FirebaseApp::DefaultInstance(), FirebaseApp::DefaultInstance());
    EXPECT_EQ(FirebaseApp::DefaultInstance()->name(), "[DEFAULT]");

    // A reset drops a pending check unanswered.
    FirebaseApp::CheckAndFixDependenciesAsync([&](DependencyStatus s) { answers.push_back(s); });
    FirebaseApp::Reset();
    Frames(10, 0.25f);
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
}  // namespace kw
