/*
 * Keeps one process-wide record of the kind and id pairs already met and of the seconds played,
 * which Second must advance for the logged times to mean anything.
 */
#include "src/gameplay/Moments.h"

#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace kindwater {
namespace {
struct State {
    std::set<std::pair<std::string, std::string>> seen;
    long long played = 0;
};
State& Get() {
    static State s;
    return s;
}
void Note(const char* kind, const std::string& id) {
    // emplace reports true only for a new pair, so repeats log nothing.
    if (Get().seen.emplace(kind, id).second) kw::Log::Info("Moment at ", Get().played, " s: ", kind, " ", id);
}
}  // namespace

void Moments::Title(const std::string& id) { Note("title", id); }
void Moments::Creature(const std::string& id) { Note("creature", id); }
void Moments::Place(const std::string& id) { Note("place", id); }
void Moments::Reset() { Get() = State{}; }
void Moments::Second() { ++Get().played; }
long long Moments::Played() { return Get().played; }

}  // namespace kindwater
