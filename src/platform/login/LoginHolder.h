#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace kw {
class Leaderboard;
}

namespace kindwater {

// The player-account adapter of a platform, referenced by the root. Whatever the variant, its
// Save is the game's only local save point.
class LoginHolder : public kw::Component {
public:
    using Callback = std::function<bool(bool)>;

    Callback LoginAction;
    Callback SaveAction;
    static constexpr const char* Ranking = "Endless";

    // Virtual operations in their slot order; per-frame work is the engine's Update.
    void Update() override {}
    virtual kw::Routine Init();
    // Stamps saveTime and writes the live account as the save "save" before returning.
    virtual void Save();
    // The last save of a run: as Save, and the file's new name is made durable too.
    void SaveOnClose();
    virtual void SaveCloud(bool waiting, Callback action);
    virtual void LoadCloud(bool waiting, Callback action);
    virtual void Login(Callback action);
    virtual void ReportScore(const std::string& leaderBoardId, int64_t score);
    // The platform's leaderboard, or null when the game service is unavailable or signed out.
    virtual std::shared_ptr<kw::Leaderboard> LoadLeaderBoard(const std::string& id);
    virtual std::string PlayerName();

    // Whether the platform's game service has the local player signed in.
    bool IsSignedIn() const;

protected:
    // Whether this adapter hears the game service's answer to a sign-in; one that does not
    // answers its caller no at once, so nobody waits for an answer that never comes.
    virtual bool ListensForSignIn() const { return false; }
};

}  // namespace kindwater
