#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/LocalPlayer.h"
#include "engine/services/ServiceEvent.h"
#include "engine/services/SignInStatus.h"

namespace kw {

class Leaderboard;

// The platform's game service: sign-in, the local player, score reports and leaderboards.
// Answers and events arrive on the main thread on a later frame.
class GameService {
public:
    // error is empty on success, else the description of the failure.
    using ScoreDone = std::function<void(const std::string& error)>;

    virtual ~GameService() = default;

    // Signs the player in; the answer is SignInStatusChanged.
    virtual void Authenticate() = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool IsSignedIn() const = 0;
    // Empty fields until signed in.
    virtual LocalPlayer Player() const = 0;
    // Submits a score to the leaderboard; done may be empty.
    virtual void ReportScore(const std::string& leaderboardId, int64_t score, ScoreDone done) = 0;
    // A leaderboard object for the id (null for an id that cannot name one).
    virtual std::shared_ptr<Leaderboard> LoadLeaderboard(const std::string& id) = 0;

    ServiceEvent<const SignInStatusChange&> SignInStatusChanged;

    // The service the game uses: the desktop stand-in unless Replace put another in its place.
    static GameService& Instance();
    static void Replace(std::unique_ptr<GameService> service);
};

}  // namespace kw
