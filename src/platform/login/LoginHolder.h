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

protected:
    // The base has no game service: nobody is ever signed in.
    virtual bool IsSignedIn() const { return false; }
};

}  // namespace kindwater
