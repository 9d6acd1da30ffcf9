#include "engine/services/HouseAdClock.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace kw {

void HouseAdClock::After(float seconds, std::function<void()> fn) { m_timers.push_back({seconds, std::move(fn)}); }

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
