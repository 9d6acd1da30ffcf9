#pragma once
#include <deque>

#include "engine/core/Math.h"
#include "engine/ui/PointerInput.h"

namespace kw {
class Component;
}

namespace kindwater {

class MainUI;

// Plays the game through its own pointer events, as a player would: press start, save up for
// and buy the dearest open chest, take each stack to the place where it earns most, drag it
// onto the release area, follow the tutorial's highlighted control while it runs, and now and
// then do a good deed in the Blessing window, watching its advert to the end.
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
    // The Blessing window's turn: false when it is not the moment for one.
    bool Bless(MainUI& main);

    // Game time between two visits to the Blessing window: a deed now and then, not the day's
    // allowance in one sitting. The first comes sooner, once the tutorial is well behind.
    static constexpr float BlessEvery = 480.f;
    static constexpr float FirstBless = 180.f;

    std::deque<Gesture> m_gestures;
    float m_clock = 0;
    float m_idle = 0;  // time to wait after a gesture before looking again
    float m_sinceBless = BlessEvery - FirstBless;
    int m_deeds = 0;  // deeds chosen so far; they take turns
};

}  // namespace kindwater
