#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/CloudError.h"
#include "engine/services/CloudStore.h"

namespace kw {

struct LeaderboardScore {
    std::string playerId;
    std::string displayName;
    int64_t value = 0;
    int64_t date = 0;  // local epoch milliseconds of the report
};

// One leaderboard of the game service. Its scores are a JSON document "leaderboards/<id>.json"
// in the cloud location (or in the configuration directory without one); a player keeps their
// best score.
class Leaderboard {
public:
    using ScoresDone = std::function<void(const CloudError&, const std::vector<LeaderboardScore>&)>;

    Leaderboard(std::string id, std::shared_ptr<CloudStore> store);
    const std::string& Id() const { return m_id; }

    // Best first; answers on the main thread on a later frame.
    void LoadScores(ScoresDone done);
    // Blocking forms (worker thread, tools, tests).
    CloudError LoadScoresNow(std::vector<LeaderboardScore>& scores);
    CloudError SubmitNow(const LeaderboardScore& score);

    // The document's path for a leaderboard id (ids are limited to letters, digits, '.', '_', '-').
    static std::string DocumentPath(const std::string& id);

private:
    std::string m_id;
    std::shared_ptr<CloudStore> m_store;
};

}  // namespace kw
