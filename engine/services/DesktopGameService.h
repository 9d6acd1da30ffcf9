#pragma once
#include <memory>
#include <string>

#include "engine/services/GameService.h"

namespace kw {

// The game service stand-in: the desktop user signs in. The display name is the account's
// system name (the first field of its GECOS entry, else the user name); the player id is made
// once and kept in the configuration directory ("player-id"), so it is stable across runs.
class DesktopGameService : public GameService {
public:
    void Authenticate() override;
    bool IsAvailable() const override { return true; }
    bool IsSignedIn() const override { return m_signedIn; }
    LocalPlayer Player() const override { return m_signedIn ? m_player : LocalPlayer{}; }
    void ReportScore(const std::string& leaderboardId, int64_t score, ScoreDone done) override;
    std::shared_ptr<Leaderboard> LoadLeaderboard(const std::string& id) override;

    // The desktop user's display name.
    static std::string SystemDisplayName();
    // The id kept in the configuration directory, made on first use; empty (and the reason in
    // *error) when it can be neither read nor kept.
    static std::string StablePlayerId(std::string* error = nullptr);

private:
    bool m_signedIn = false;
    LocalPlayer m_player;
    // An answer arriving after the service is gone finds this expired and does nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace kw
