#include "engine/services/HouseAdClock.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace kw {

uint64_t HouseAdClock::After(float seconds, std::function<void()> fn) {
    const uint64_t id = m_next++;
    m_timers.push_back({id, seconds, std::move(fn)});
    return id;
}

void HouseAdClock::Cancel(uint64_t id) {
    std::erase_if(m_timers, [id](const Timer& t) { return t.id == id; });
}

void HouseAdClock::Update() {
    const float dt = Time::deltaTime();
    std::vector<std::function<void()>> due;
    for (Timer& t : m_timers) {
        t.left -= dt;
        if (t.left <= 0) due.push_back(std::move(t.fn));
    }
    std::erase_if(m_timers, [](const Timer& t) { return t.left <= 0; });
    // Answers may start new timers; those wait for the next frame.
    for (auto& fn : due)
        if (fn) fn();
}

}  // namespace kw
