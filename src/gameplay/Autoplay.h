#pragma once
#include <deque>

#include "engine/core/Math.h"
#include "engine/ui/PointerInput.h"

namespace kw {
class Component;
}

namespace kindwater {

// Plays the game through its own pointer events, as a player would: press start, buy the
// dearest chest the power allows, pick a map, drag the bag's stacks onto the release area,
// and follow the tutorial's highlighted control while it runs.
class Autoplay {
public:
    // Hooks the player into the engine's input phase; the id removes it (kw::Engine::RemoveHook).
    static int Install();

    void Step(float dt);

    // Screen centre of a control, through its canvas; false when it is not on screen.
    static bool ScreenCentre(const kw::Component& control, kw::Vec2& out);

private:
    struct Gesture {
        float wait;  // seconds after the previous sample
        kw::PointerSample sample;
    };
    void Tap(kw::Vec2 at);
    void Drag(kw::Vec2 from, kw::Vec2 to, float hold);
    void Decide();

    std::deque<Gesture> m_gestures;
    float m_clock = 0;
    float m_idle = 0;  // time to wait after a gesture before looking again
};

}  // namespace kindwater
