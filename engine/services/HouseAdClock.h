#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace kw {

// Runs the advert services' delayed answers on game time, one frame after another. It lives on
// an object of its own that survives scene loads; when the engine is reset the object goes and
// every pending answer with it.
class HouseAdClock : public Component {
public:
    // Calls fn once after this many seconds of game time (at the earliest on the next frame).
    void After(float seconds, std::function<void()> fn);

    void Update() override;

private:
    struct Timer {
        float left;
        std::function<void()> fn;
    };
    std::vector<Timer> m_timers;
};

}  // namespace kw
