/*
 * Drives a toggle together with the view that shows a separate mark for its off state. The toggle
 * is built detached, wired to its mark, then activated under the canvas, and its state is changed
 * both by a tap and from code.
 */
#include <gtest/gtest.h>

#include "engine/ui/Toggle.h"
#include "src/ui/widgets/UIToggleView.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kindwater {
namespace {

class ToggleViewTest : public kwtest::UiEventsTest {};

TEST_F(ToggleViewTest, UncheckedMarkShowsExactlyWhileOff) {
    kw::GameObject* go = kw::GameObject::CreateDetached("toggle", kw::TransformKind::Rect);
    go->transform()->AsRect()->SetSizeDelta({100, 100});
    go->AddComponent<kw::Image>();
    auto* toggle = go->AddComponent<kw::Toggle>();
    auto* view = go->AddComponent<UIToggleView>();
    kw::GameObject* mark = Box("noCheck", go, {0, 0}, {50, 50});
    view->NoCheck = mark;
    // The mark is assigned before activation, so the view already has it when the object goes live
    // and can hide it for the toggle's initial on state.
    go->Activate(canvasGo->transform());

    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(mark->activeSelf());
    Tap({0, 0});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(mark->activeSelf());
    // A change made from code must reach the view just as the tap did.
    toggle->SetIsOn(true);
    EXPECT_FALSE(mark->activeSelf());

    // With the view gone its listener is dropped; the toggle keeps working.
    kw::GameObject::DestroyImmediate(mark);
    view->NoCheck = nullptr;
    kw::GameObject::DestroyImmediate(view);
    toggle->SetIsOn(false);
    EXPECT_FALSE(toggle->isOn());
}

}  // namespace
}  // namespace kindwater
