#include <gtest/gtest.h>

#include "engine/services/DesktopGameService.h"
#include "engine/services/Leaderboard.h"
#include "tests/engine/services/CloudFixture.h"

namespace kwtest {
namespace {

class DesktopGameServiceTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        StartCloud(false);
        kw::CloudLocation::SetActive(m_location);
    }
};

TEST_F(DesktopGameServiceTest, SignsInTheDesktopUserWithAStableId) {
    kw::DesktopGameService service;
    EXPECT_TRUE(service.IsAvailable());
    EXPECT_FALSE(service.IsSignedIn());
    std::vector<kw::SignInStatusChange> changes;
    service.SignInStatusChanged.Add([&](const kw::SignInStatusChange& c) { changes.push_back(c); });
    service.Authenticate();
    EXPECT_TRUE(changes.empty()) << "the answer comes on a later frame";
    Settle();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].error, "");
    EXPECT_EQ(changes[0].status, kw::SignInStatus::SignedIn);
    EXPECT_TRUE(service.IsSignedIn());
    const kw::LocalPlayer player = service.Player();
    EXPECT_EQ(player.displayName, kw::DesktopGameService::SystemDisplayName());
    EXPECT_FALSE(player.displayName.empty());
    EXPECT_EQ(player.id.size(), 32u);

    kw::DesktopGameService again;
    again.Authenticate();
    Settle();
    EXPECT_EQ(again.Player().id, player.id) << "the id is kept in the configuration directory";
}

TEST_F(DesktopGameServiceTest, ScoresNeedASignInAndKeepTheBest) {
    kw::DesktopGameService service;
    std::vector<std::string> answers;
    auto record = [&](const std::string& e) { answers.push_back(e); };
    service.ReportScore("Endless", 50, record);
    Settle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].find("not signed in"), std::string::npos);

    service.Authenticate();
    Settle();
    answers.clear();
    service.ReportScore("Endless", 9000000000LL, record);
    service.ReportScore("Endless", 70, record);
    service.ReportScore("../x", 1, record);
    Settle();
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], "");
    EXPECT_EQ(answers[1], "");
    EXPECT_NE(answers[2].find("cannot name a leaderboard"), std::string::npos);

    EXPECT_EQ(service.LoadLeaderboard("../x"), nullptr);
    auto board = service.LoadLeaderboard("Endless");
    ASSERT_NE(board, nullptr);
    std::vector<kw::LeaderboardScore> scores;
    board->LoadScores([&](const kw::CloudError& e, const std::vector<kw::LeaderboardScore>& s) {
        EXPECT_FALSE(e) << e.message;
        scores = s;
    });
    Settle();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].value, 9000000000LL);
    EXPECT_EQ(scores[0].playerId, service.Player().id);
    EXPECT_TRUE(std::filesystem::exists(m_location.folder + "/leaderboards/Endless.json"));
}

}  // namespace
}  // namespace kwtest
