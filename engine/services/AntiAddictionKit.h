#pragma once
#include <functional>
#include <string>

#include "engine/services/AntiAddictionConfig.h"
#include "engine/services/ResidentId.h"

namespace kw {

class AntiAddictionView;

// The desktop stand-in for the TapTap anti-addiction kit. It runs its own dialogs, as the real
// kit does: the real-name window for a player it has not verified, and the stop window when a
// minor's hour ends during play. Answers come through the callback on the main thread. The
// local time is Clock::Now, so tests set a fixed clock.
class AntiAddictionKit {
public:
    static constexpr int LoginSuccess = 500;
    static constexpr int SwitchAccount = 1001;
    static constexpr int PeriodRestrict = 1030;
    static constexpr int DurationLimit = 1050;
    static constexpr int RealNameStop = 9002;

    using Callback = std::function<void(int code, const std::string& message)>;

    static void Init(const AntiAddictionConfig& config, Callback callback);
    static bool Initialised();
    static const AntiAddictionConfig& Config();

    // Starts the check for a user: the real-name window when the user is not verified, else
    // the play-time answer at once.
    static void Startup(const std::string& userId);
    // The game reports that play has started: a minor's hour is watched from here on.
    static void EnterGame();
    // Whether play was stopped (1050): the stop window stays until the game is closed.
    static bool Stopped();

    // The real-name window's two ways out (the window calls them; so may a test). A rejected
    // number leaves the window open and returns its fault.
    static ResidentId::Fault SubmitRealName(const std::string& name, const std::string& number);
    static void CloseRealName();
    static AntiAddictionView* RealNameWindow();
    static AntiAddictionView* StopWindow();

    // Runs each frame from the kit's own object: watches the clock while a minor plays.
    static void Tick();
    // Forgets everything (tests, engine reset); windows are taken down.
    static void Reset();
};

}  // namespace kw
