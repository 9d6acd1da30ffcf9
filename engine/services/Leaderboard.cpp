/*
 * Keeps a leaderboard as one JSON document, with an object "scores" keyed by player id, and reads
 * and updates it through a CloudStore. Both blocking calls fetch the whole document through Read;
 * SubmitNow then changes one player's entry and writes everything back, while LoadScoresNow turns
 * the entries into a sorted list. LoadScores runs the latter on the service worker and hands its
 * outcome to the callback.
 */
#include "engine/services/Leaderboard.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/services/ServiceWorker.h"

namespace kw {

Leaderboard::Leaderboard(std::string id, std::shared_ptr<CloudStore> store)
    : m_id(std::move(id)), m_store(std::move(store)) {}

std::string Leaderboard::DocumentPath(const std::string& id) {
    // An id that breaks the rules gives an empty path. With no slash allowed and no dot in front,
    // an id cannot name a place outside the leaderboards folder.
    if (id.empty() || id.size() > 128 || id[0] == '.') return {};
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return {};
    return "leaderboards/" + id + ".json";
}

namespace {
// A document that does not exist yet counts as an empty board, so the first submit can create it.
// Text that does not parse is an error instead, which stops SubmitNow before it overwrites a
// document it could not read.
CloudError Read(CloudStore& store, const std::string& path, nlohmann::json& doc) {
    std::string text;
    CloudError e = store.Get(path, text);
    if (e.code == CloudError::NotFound) {
        doc = nlohmann::json::object();
        return {};
    }
    if (e) return e;
    doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return {CloudError::BadData, "the leaderboard " + path + " does not parse"};
    return {};
}
}  // namespace

CloudError Leaderboard::LoadScoresNow(std::vector<LeaderboardScore>& scores) {
    scores.clear();
    if (!m_store) return {CloudError::NotConfigured, "the leaderboard has no place to keep its scores"};
    nlohmann::json doc;
    if (CloudError e = Read(*m_store, DocumentPath(m_id), doc)) return e;
    const nlohmann::json& list = doc.contains("scores") && doc["scores"].is_object() ? doc["scores"] : nlohmann::json::object();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Damaged entries are tolerated: one that is not an object is skipped, and a missing or
        // mistyped field reads as an empty string or 0.
        if (!it->is_object()) continue;
        const nlohmann::json& e = *it;
        auto text = [&](const char* k) { return e.contains(k) && e[k].is_string() ? e[k].get<std::string>() : std::string(); };
        auto number = [&](const char* k) { return e.contains(k) && e[k].is_number_integer() ? e[k].get<int64_t>() : int64_t{0}; };
        scores.push_back({it.key(), text("name"), number("score"), number("date")});
    }
    // Stable, so equal scores stay in the order of the JSON object's keys, which is by player id.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.value > b.value; });
    return {};
}

CloudError Leaderboard::SubmitNow(const LeaderboardScore& score) {
    if (!m_store) return {CloudError::NotConfigured, "the leaderboard has no place to keep its scores"};
    const std::string path = DocumentPath(m_id);
    nlohmann::json doc;
    if (CloudError e = Read(*m_store, path, doc)) return e;
    nlohmann::json& list = doc["scores"];
    if (!list.is_object()) list = nlohmann::json::object();
    nlohmann::json& mine = list[score.playerId];
    if (!mine.is_object()) mine = nlohmann::json::object();
    // A player keeps their best score; a lower report changes nothing but the name.
    const bool hasScore = mine.contains("score") && mine["score"].is_number_integer();
    // Strictly lower, so a tie keeps the earlier date. With 500 stored, a report of 300 or 500
    // leaves score and date alone, and 700 replaces both.
    if (!hasScore || mine["score"].get<int64_t>() < score.value) {
        mine = {{"score", score.value}, {"date", score.date}};
    }
    // Written after the branch above, since that assignment replaces the whole entry and would
    // drop the name.
    mine["name"] = score.displayName;
    return m_store->Put(path, doc.dump(2));
}

void Leaderboard::LoadScores(ScoresDone done) {
    struct Result {
        CloudError error;
        std::vector<LeaderboardScore> scores;
    };
    auto result = std::make_shared<Result>();
    // The worker uses its own copy, which shares the store, so the caller may destroy this
    // leaderboard before the answer arrives.
    auto self = std::make_shared<Leaderboard>(*this);
    ServiceWorker::Run([self, result] { result->error = self->LoadScoresNow(result->scores); },
                       [done, result] {
                           if (done) done(result->error, result->scores);
                       });
}

}  // namespace kw
