/*
 * Drives buttons and toggles with simulated touches and checks two things: the scale effect on
 * press and release, and the timing of long touches. A test puts boxes on the canvas, sends Down
 * and Up at their positions and steps frames of 1/60 s in between. The scale effect is animated,
 * so the fixture installs the tween system after the base setup.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "src/ui/widgets/LongTouchButton.h"
#include "src/ui/widgets/LongTouchOrClickButton.h"
#include "src/ui/widgets/UIButtonEffect.h"
#include "src/ui/widgets/UIToggleEffect.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kindwater {
namespace {

class ButtonEffectTest : public kwtest::UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        kw::TweenSystem::Install();
    }
    static float Scale(kw::GameObject* go) { return go->transform()->localScale().x; }
};

TEST_F(ButtonEffectTest, PressShrinksAndReleaseSpringsBack) {
    struct Case {
        const char* what;
        bool toggle;
        bool interactable;
        float pressed;
    };
    const Case cases[] = {
        {"button", false, true, 0.9f},
        {"disabled button", false, false, 1.f},
        {"toggle", true, true, 0.95f},
        {"disabled toggle", true, false, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kw::GameObject* go = Box(c.what, canvasGo, {0, 0});
        if (c.toggle) {
            go->AddComponent<kw::Toggle>()->interactable = c.interactable;
            go->AddComponent<UIToggleEffect>();
        } else {
            go->AddComponent<kw::Button>()->interactable = c.interactable;
            go->AddComponent<UIButtonEffect>();
        }
        Down({0, 0});
        // Three frames are 0.05 s, so the shrink is still under way; the ten that follow let it
        // finish.
        Frames(3);
        if (c.interactable) {
            EXPECT_LT(Scale(go), 1.f) << "still shrinking after 0.05 s";
        }
        Frames(10);
        EXPECT_NEAR(Scale(go), c.pressed, 1e-4f);

        // Whatever left the button small, the release restores it.
        go->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
        Up({0, 0});
        Frames(13);
        EXPECT_NEAR(Scale(go), 1.f, 1e-4f);
        kw::GameObject::DestroyImmediate(go);
    }
}

TEST_F(ButtonEffectTest, LongTouchTiming) {
    struct Case {
        const char* what;
        float hold;  // seconds between down and up
        float longTouchTime;
        int longFires;
        int clicks;
    };
    // A hold shorter than longTouchTime ends as a click, a longer one fires once and gives no
    // click. The last case holds for 0.7 s against a limit of 1 s, so it is a click.
    const Case cases[] = {
        {"short tap", 0.1f, 0.5f, 0, 1},
        {"held past the time", 0.7f, 0.5f, 1, 0},
        {"held for 2 s fires once", 2.f, 0.5f, 1, 0},
        {"template time", 0.7f, 1.f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kw::GameObject* go = Box(c.what, canvasGo, {0, 0});
        auto* plain = go->AddComponent<LongTouchButton>();
        plain->longTouchTime = c.longTouchTime;
        auto* both = Box(std::string(c.what) + " both", canvasGo, {300, 0})->AddComponent<LongTouchOrClickButton>();
        both->longTouchTime = c.longTouchTime;
        int plainFires = 0, longFires = 0, clicks = 0;
        plain->AddListener([&] { ++plainFires; });
        both->AddListener([&] { ++longFires; });
        both->AddOnClickListener([&] { ++clicks; });

        // The added half rounds to the nearest frame, so a product just under 42 for 0.7 s is not
        // cut to 41.
        const int frames = static_cast<int>(c.hold * 60 + 0.5f);
        Down({0, 0});
        Frames(frames);
        Up({0, 0});
        // The second button is pressed after the first is released, so both get the full hold.
        Down({300, 0});
        Frames(frames);
        Up({300, 0});
        Frames(5);
        EXPECT_EQ(plainFires, c.longFires);
        EXPECT_EQ(longFires, c.longFires);
        EXPECT_EQ(clicks, c.clicks);
        // Removed at once, because the next case puts its boxes in the same places.
        kw::GameObject::DestroyImmediate(go);
        kw::GameObject::DestroyImmediate(both->gameObject());
    }
}

TEST_F(ButtonEffectTest, LongTouchWithoutActionKeepsCountingUntilOneIsAdded) {
    auto* button = Box("hold", canvasGo, {0, 0})->AddComponent<LongTouchButton>();
    Down({0, 0});
    Frames(60);
    EXPECT_TRUE(button->m_isPointerDown);
    // Sixty frames are about 1 s; 0.9 leaves some slack.
    EXPECT_GT(button->m_curTouchTime, 0.9f);
    int fires = 0;
    button->AddListener([&] { ++fires; });
    // The time has already passed, so one frame is enough to fire.
    Frames(1);
    EXPECT_EQ(fires, 1);
    // Firing ends the press although the finger is still down, which keeps it from firing again.
    EXPECT_FALSE(button->m_isPointerDown);
    button->RemoveAllListeners();
    Up({0, 0});
    EXPECT_EQ(button->m_curTouchTime, 0.f);
}

}  // namespace
}  // namespace kindwater
