#pragma once
#include <string>

namespace kindwater {

// Logs the first time in a run that a title, a creature or a place comes the player's way,
// with the seconds played, so that the pacing of the tables can be read back from the log
// ("Moment at 845 s: title 信士"; scripts/balance reads these lines).
class Moments {
public:
    static void Title(const std::string& id);
    static void Creature(const std::string& id);
    static void Place(const std::string& id);
    // A new run: everything is new again and the clock starts at 0.
    static void Reset();
    // One second of play has passed (the idle tick).
    static void Second();
    static long long Played();
};

}  // namespace kindwater
