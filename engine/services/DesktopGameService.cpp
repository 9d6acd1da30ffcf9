/*
 * Signs the desktop user in with a system name and a stored id, and passes scores on to
 * leaderboards kept in a cloud store. Authenticate has to succeed before ReportScore submits
 * anything; loading a leaderboard needs no sign-in. Slow work and callbacks go through
 * ServiceWorker, so a caller gets its answer after the call has returned, even for a request
 * refused at once. One process-wide slot holds the service in use.
 */
#include "engine/services/DesktopGameService.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/services/FolderCloudStore.h"
#include "engine/services/Leaderboard.h"
#include "engine/services/ServiceWorker.h"

namespace kw {
namespace {

// Built on first use, so the slot is ready whichever code asks first. An empty slot, also after
// Replace(nullptr), makes the next Instance call build a desktop service. Replace destroys the
// earlier service, so references obtained from Instance must not be kept across it.
std::unique_ptr<GameService>& Slot() {
    static std::unique_ptr<GameService> s;
    return s;
}

bool ValidPlayerId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Scores live in the cloud location, so every machine of the player sees them; without one,
// in the configuration directory.
std::shared_ptr<CloudStore> ScoreStore() {
    // The shared pointer lets a Leaderboard keep its store for as long as work on the worker
    // thread needs it.
    std::shared_ptr<CloudStore> store = CloudStore::For(CloudLocation::Active());
    if (!store) store = std::make_shared<FolderCloudStore>(Application::configDirectory());
    return store;
}

}  // namespace

GameService& GameService::Instance() {
    auto& s = Slot();
    if (!s) s = std::make_unique<DesktopGameService>();
    return *s;
}

void GameService::Replace(std::unique_ptr<GameService> service) { Slot() = std::move(service); }

std::string DesktopGameService::SystemDisplayName() {
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r can return 0 and still find no entry, so the result pointer is checked as well.
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found) {
        std::string gecos = found->pw_gecos ? found->pw_gecos : "";
        // The GECOS entry separates its fields with commas: "Ann Lee,Room 5,," becomes "Ann Lee".
        // Without a comma, find gives npos and substr keeps the whole text.
        gecos = gecos.substr(0, gecos.find(','));
        if (!gecos.empty()) return gecos;
        if (found->pw_name && *found->pw_name) return found->pw_name;
    }
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "Player";
}

std::string DesktopGameService::StablePlayerId(std::string* error) {
    const std::string dir = Application::configDirectory();
    const std::string path = dir + "/player-id";
    {
        std::ifstream in(path);
        std::string id;
        // A missing file, a line of another length or one with a non-hex character all lead to a
        // new id, which then replaces the file.
        if (in && std::getline(in, id) && ValidPlayerId(id)) return id;
    }
    std::random_device rd;
    std::mt19937_64 draws{(static_cast<uint64_t>(rd()) << 32) ^ rd()};
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int part = 0; part < 2; ++part) {
        const uint64_t v = draws();
        // Each 64-bit draw gives 16 hex digits, lowest four bits first, so a draw ending in 0x2f
        // starts with "f2". Two draws make the 32 digits that ValidPlayerId expects on the next
        // run.
        for (int i = 0; i < 16; ++i) id.push_back(hex[(v >> (i * 4)) & 15]);
    }
    std::error_code ec;
    // The result is not examined here: if the folder is missing, opening the temporary file below
    // fails and reports the reason.
    std::filesystem::create_directories(dir, ec);
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << id << "\n";
        out.flush();
        if (!out) {
            if (error) *error = "cannot keep the player id in " + path + ": " + std::strerror(errno);
            std::remove(tmp.c_str());
            return {};
        }
    }
    // The id gets its final name only once fully written, so a run that breaks off earlier does
    // not leave half an id under that name.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot keep the player id in " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return {};
    }
    return id;
}

void DesktopGameService::Authenticate() {
    std::string error;
    const std::string id = StablePlayerId(&error);
    SignInStatusChange change;
    if (id.empty()) {
        m_signedIn = false;
        change.error = error;
        change.status = SignInStatus::SignedOut;
    } else {
        // Filled in before the answer arrives, yet Player() keeps returning empty fields until
        // m_signedIn is set.
        m_player = {SystemDisplayName(), id};
        change.status = SignInStatus::SignedIn;
    }
    // The answer comes on a later frame, as a platform's would.
    ServiceWorker::Run({}, [this, alive = std::weak_ptr<int>(m_alive), change, id] {
        // The weak pointer is tested before any member is touched, since this may already point to
        // a destroyed service.
        if (alive.expired()) return;
        m_signedIn = !id.empty();
        SignInStatusChanged.Invoke(change);
    });
}

void DesktopGameService::ReportScore(const std::string& leaderboardId, int64_t score, ScoreDone done) {
    if (!m_signedIn) {
        ServiceWorker::Run({}, [done] {
            if (done) done("the player is not signed in");
        });
        return;
    }
    // An empty document path is how Leaderboard marks an id it cannot use; LoadLeaderboard applies
    // the same test.
    if (Leaderboard::DocumentPath(leaderboardId).empty()) {
        ServiceWorker::Run({}, [done, leaderboardId] {
            if (done) done("\"" + leaderboardId + "\" cannot name a leaderboard");
        });
        return;
    }
    auto board = std::make_shared<Leaderboard>(leaderboardId, ScoreStore());
    // Name, id and time are copied now, so the entry describes the moment of the report and not
    // the moment the worker gets to it.
    const LeaderboardScore entry{m_player.id, m_player.displayName, score, Clock::Now().ToEpochMilliseconds()};
    // The work step writes this result and the answer step reads it; shared ownership keeps it
    // alive between the two. Neither step uses the service itself, so a report outlives it.
    auto error = std::make_shared<CloudError>();
    ServiceWorker::Run([board, entry, error] { *error = board->SubmitNow(entry); },
                       [done, error] {
                           if (done) done(*error ? error->message : std::string());
                       });
}

std::shared_ptr<Leaderboard> DesktopGameService::LoadLeaderboard(const std::string& id) {
    if (Leaderboard::DocumentPath(id).empty()) return nullptr;
    return std::make_shared<Leaderboard>(id, ScoreStore());
}

}  // namespace kw
