/*
 * Checks which objects receive pointer events, in what order, and what happens when objects vanish
 * in the middle of a gesture. Most tests place recorders on boxes, send samples through the
 * fixture's helpers and compare the recorded log with an exact sequence, so a missing, extra or
 * reordered event fails. Tests about the input queue and about tearing down the event system use
 * PointerInput::Queue and Frames instead, which lets the engine's own frame deliver the input.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/EventTrigger.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kwtest {
namespace {

using kw::Vec2;
using Log = std::vector<std::string>;

class PointerEventsTest : public UiEventsTest {};

struct GestureCase {
    const char* name;
    std::vector<Vec2> moves;  // between the down at (0,0) and the up at the last point
    Log expected;
};

TEST_F(PointerEventsTest, DragThresholdDecidesBetweenClickAndDrag) {
    // The second case ends about 9.2 units from the press (6 and 7 along the axes), still a click;
    // 15 units is a drag. The move that crosses the threshold sends both begin and drag. Once a
    // drag has begun there is no click, even back at the start, and the box gets the drop itself
    // because the pointer is still over it.
    const std::vector<GestureCase> cases = {
        {"tap", {}, {"box:enter", "box:down", "box:potential", "box:up", "box:click"}},
        {"under the threshold", {{6, 0}, {6, 7}}, {"box:enter", "box:down", "box:potential", "box:up", "box:click"}},
        {"past the threshold", {{15, 0}},
         {"box:enter", "box:down", "box:potential", "box:begin", "box:drag", "box:up", "box:drop", "box:end"}},
        {"past and back", {{15, 0}, {0, 0}},
         {"box:enter", "box:down", "box:potential", "box:begin", "box:drag", "box:drag", "box:up", "box:drop",
          "box:end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log& log = events;
        log.clear();
        kw::GameObject* box = Box("box", canvasGo, {0, 0});
        box->AddComponent<Recorder>(&log);
        Down({0, 0});
        for (Vec2 m : c.moves) Move(m);
        // The release happens where the pointer already is, so it adds no movement of its own.
        Up(c.moves.empty() ? Vec2{0, 0} : c.moves.back());
        Move({400, 400});  // off the box, so the next case starts outside
        log.pop_back();    // the exit of that last move
        EXPECT_EQ(log, c.expected);
        // The cases share a canvas and a position, so the old box must go before the next one
        // takes its place.
        kw::GameObject::DestroyImmediate(box);
    }
}

TEST_F(PointerEventsTest, DenserScreensNeedALongerMoveToDrag) {
    // The threshold grows with pixel density: 15 units, a drag in the test above, stays under it
    // at 192 dpi, while 21 passes.
    kw::Screen::SetSize(1000, 1000, 192);
    kw::GameObject* box = Box("box", canvasGo, {0, 0});
    box->AddComponent<Recorder>(&events);
    Down({0, 0});
    Move({15, 0});
    EXPECT_FALSE(es->GetPointerData(-1)->dragging);
    Move({21, 0});
    EXPECT_TRUE(es->GetPointerData(-1)->dragging);
    Up({21, 0});
}

TEST_F(PointerEventsTest, ClickOnlyWhenReleasedOverThePressedObject) {
    kw::GameObject* a = Box("a", canvasGo, {-200, 0});
    kw::GameObject* b = Box("b", canvasGo, {200, 0});
    auto* ca = a->AddComponent<ClickOnly>();
    auto* cb = b->AddComponent<ClickOnly>();

    // The press belongs to a and the release lands on b, so neither counts as clicked.
    Down({-200, 0});
    Move({200, 0});
    Up({200, 0});
    EXPECT_EQ(ca->clicks, 0);
    EXPECT_EQ(cb->clicks, 0);

    // Nothing handles the drag, so wandering off and back still clicks.
    Down({-200, 0});
    Move({200, 0});
    Move({-190, 5});
    Up({-190, 5});
    EXPECT_EQ(ca->clicks, 1);
    EXPECT_EQ(cb->clicks, 0);

    Down({-200, 0});
    Up({0, 300});  // released over nothing
    EXPECT_EQ(ca->clicks, 1);
}

TEST_F(PointerEventsTest, EnterAndExitFollowThePointerThroughTheHierarchy) {
    Log& log = events;
    kw::GameObject* panel = Node("panel", canvasGo);
    panel->AddComponent<Recorder>(&log);
    Box("left", panel, {-200, 0})->AddComponent<Recorder>(&log);
    Box("right", panel, {200, 0})->AddComponent<Recorder>(&log);

    Move({-200, 0});
    // The panel has no image, but entering a child enters its ancestors too, innermost first.
    EXPECT_EQ(log, (Log{"left:enter", "panel:enter"}));
    log.clear();
    Move({-190, 10});
    EXPECT_TRUE(log.empty());
    Move({200, 0});
    // Both boxes lie in the panel, so the pointer never leaves it and the panel hears nothing.
    EXPECT_EQ(log, (Log{"left:exit", "right:enter"}));
    log.clear();
    // This point is inside the panel's rectangle, but with no image there is nothing to hit, so
    // the pointer leaves the whole hierarchy.
    Move({0, 400});
    EXPECT_EQ(log, (Log{"right:exit", "panel:exit"}));
    EXPECT_FALSE(es->IsPointerOverGameObject());
}

TEST_F(PointerEventsTest, EventsBubbleToTheNearestHandler) {
    Log& log = events;
    kw::GameObject* outer = Node("outer", canvasGo);
    kw::GameObject* inner = Node("inner", outer);
    kw::GameObject* leaf = Box("leaf", inner, {0, 0});
    outer->AddComponent<Recorder>(&log);
    auto* innerRec = inner->AddComponent<Recorder>(&log);

    Tap({0, 0});
    // Enter goes to every recorder up the chain, while down, up and click stop at the nearest
    // handler. The leaf has none, so inner takes them.
    EXPECT_EQ(log, (Log{"inner:enter", "outer:enter", "inner:down", "inner:potential", "inner:up", "inner:click"}));
    EXPECT_EQ(kw::EventDispatch::GetEventHandler(leaf, kw::EventTriggerType::PointerClick), inner);

    // A disabled handler is passed over.
    innerRec->SetEnabled(false);
    log.clear();
    Tap({0, 0});
    // No enter this time: the pointer has not left the spot since the first tap.
    EXPECT_EQ(log, (Log{"outer:down", "outer:potential", "outer:up", "outer:click"}));

    // The object that took the down is the one that may click: a click handler nearer the
    // hit than the down handler gets no click.
    auto* nearClick = leaf->AddComponent<ClickOnly>();
    log.clear();
    // The leaf can't take a down, so outer is pressed. The click handler found from the hit is the
    // leaf, which is not the pressed object, so neither of them gets a click.
    Tap({0, 0});
    EXPECT_EQ(nearClick->clicks, 0);
    EXPECT_EQ(log, (Log{"outer:down", "outer:potential", "outer:up"}));
}

TEST_F(PointerEventsTest, ScrollGoesToTheNearestScrollHandler) {
    Log& log = events;
    kw::GameObject* list = Node("list", canvasGo);
    list->AddComponent<Recorder>(&log);
    Box("row", list, {0, 0});
    kw::PointerSample s;
    s.phase = kw::PointerSample::Phase::Scroll;
    s.position = At({0, 0});
    s.scrollDelta = {0, 1};
    es->ProcessSample(s);
    // The wheel sample is also the pointer's first arrival here, so it causes the enter before the
    // scroll.
    EXPECT_EQ(log, (Log{"list:enter", "list:scroll"}));
}

TEST_F(PointerEventsTest, EventTriggerRunsTheListenersOfEachKindInOrder) {
    kw::GameObject* box = Box("box", canvasGo, {0, 0});
    auto* trigger = box->AddComponent<kw::EventTrigger>();
    Log& log = events;
    trigger->AddListener(kw::EventTriggerType::PointerDown, [&](kw::PointerEventData&) { log.push_back("down 1"); });
    trigger->AddListener(kw::EventTriggerType::PointerDown, [&](kw::PointerEventData&) { log.push_back("down 2"); });
    trigger->AddListener(kw::EventTriggerType::PointerClick, [&](kw::PointerEventData& d) {
        log.push_back("click " + std::to_string(d.clickCount));
    });
    // Three listeners but two entries: the two for PointerDown share one.
    EXPECT_EQ(trigger->triggers.size(), 2u);

    Tap({0, 0});
    EXPECT_EQ(log, (Log{"down 1", "down 2", "click 1"}));

    // Emptying one entry's callback leaves the click entry working.
    trigger->GetOrAddEntry(kw::EventTriggerType::PointerDown).callback.RemoveAllListeners();
    log.clear();
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"click 2"}));  // a quick second press counts as a double click
}

TEST_F(PointerEventsTest, DragTargetDestroyedMidDragEndsTheGestureQuietly) {
    Log& log = events;
    kw::GameObject* dragged = Box("dragged", canvasGo, {0, 0});
    dragged->AddComponent<Recorder>(&log);
    kw::GameObject* target = Box("target", canvasGo, {300, 0});
    target->AddComponent<Recorder>(&log);

    Down({0, 0});
    Move({20, 0});
    ASSERT_TRUE(es->GetPointerData(-1)->dragging);
    kw::GameObject::DestroyImmediate(dragged);
    // Cleared after the destruction, so that the log holds only what happens once the dragged
    // object is gone.
    log.clear();
    Move({300, 0});
    Up({300, 0});
    // The drop target sees the pointer come and go but gets no drop from a vanished drag.
    EXPECT_EQ(log, (Log{"target:enter"}));
    EXPECT_FALSE(es->GetPointerData(-1)->dragging);
    EXPECT_FALSE(es->GetPointerData(-1)->pointerDrag);

    log.clear();
    Tap({300, 0});
    // The pointer works normally again after the broken gesture. It was already over the target,
    // so there is no second enter.
    EXPECT_EQ(log, (Log{"target:down", "target:potential", "target:up", "target:click"}));
}

TEST_F(PointerEventsTest, PressedAndHoveredObjectsMayBeDestroyed) {
    Log& log = events;
    kw::GameObject* a = Box("a", canvasGo, {0, 0});
    a->AddComponent<Recorder>(&log);
    Down({0, 0});
    // Destroy waits for the end of the frame, so one frame must run before the release. After that
    // the object receives nothing more, not even an exit.
    kw::GameObject::Destroy(a);
    Frames(1);  // end-of-frame destruction
    Up({0, 0});
    Move({100, 300});
    EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:potential"}));

    // A handler that destroys its own object at once while the press is delivered.
    kw::GameObject* b = Box("b", canvasGo, {0, 0});
    auto* trigger = b->AddComponent<kw::EventTrigger>();
    trigger->AddListener(kw::EventTriggerType::PointerDown,
                         [b](kw::PointerEventData&) { kw::GameObject::DestroyImmediate(b); });
    Tap({0, 0});
    Move({100, 300});
    // The press must not hold on to an object that was destroyed while it was being pressed.
    EXPECT_FALSE(es->GetPointerData(-1)->pointerPress);
}

TEST_F(PointerEventsTest, AClickMayTearDownTheWholeUiEventSystemIncluded) {
    // As a scene load from a button does: the canvas, the event system and the button go at once.
    kw::GameObject* box = Box("box", canvasGo, {0, 0});
    auto* trigger = box->AddComponent<kw::EventTrigger>();
    kw::Vec2 seen;
    trigger->AddListener(kw::EventTriggerType::PointerClick, [&](kw::PointerEventData& d) {
        // The fixture's canvasGo and es point at destroyed objects from here on, so the rest of
        // the test must not use them.
        kw::GameObject::DestroyImmediate(canvasGo);
        seen = d.position;  // the event's data outlives the teardown until the handler returns
    });
    int later = 0;  // listeners of the same invocation still run, as on a button
    trigger->AddListener(kw::EventTriggerType::PointerClick, [&](kw::PointerEventData&) { ++later; });
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Down, At({0, 0}), {}});
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Up, At({0, 0}), {}});
    // This move is queued behind the click that destroys the event system, so the rest of the
    // batch has to cope with its consumer being gone.
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Move, At({5, 5}), {}});
    Frames(2);
    EXPECT_EQ(seen, At({0, 0}));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(kw::EventSystem::current(), nullptr);
}

TEST_F(PointerEventsTest, TouchesAreIndependentAndLeaveWhenLifted) {
    Log& log = events;
    Box("a", canvasGo, {-200, 0})->AddComponent<Recorder>(&log);
    Box("b", canvasGo, {200, 0})->AddComponent<Recorder>(&log);
    // Two fingers with their own ids overlap in time. Lifting one sends its up, click and exit
    // without disturbing the other, and its pointer data is then dropped.
    Down({-200, 0}, 0);
    Down({200, 0}, 1);
    Up({-200, 0}, 0);
    Up({200, 0}, 1);
    EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:potential", "b:enter", "b:down", "b:potential", "a:up", "a:click",
                        "a:exit", "b:up", "b:click", "b:exit"}));
    EXPECT_EQ(es->GetPointerData(0), nullptr);
}

TEST_F(PointerEventsTest, TheCurrentEventSystemTakesQueuedInputInTheInputPhase) {
    kw::GameObject* box = Box("box", canvasGo, {0, 0});
    auto* clicks = box->AddComponent<ClickOnly>();
    EXPECT_EQ(kw::EventSystem::current(), es);
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Down, At({0, 0}), {}});
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Up, At({0, 0}), {}});
    // Queued samples wait until a frame runs; the down and up are then handled together and make
    // one click.
    Frames(1);
    EXPECT_EQ(clicks->clicks, 1);

    // Gone with its object: nothing takes the input meanwhile, and the next event system
    // drops what was queued while none listened.
    kw::GameObject::DestroyImmediate(canvasGo->GetComponent<kw::EventSystem>());
    EXPECT_EQ(kw::EventSystem::current(), nullptr);
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Down, At({0, 0}), {}});
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Up, At({0, 0}), {}});
    Frames(1);
    EXPECT_EQ(clicks->clicks, 1);

    // One outside any scene hooks itself, and again after a reset drops every hook.
    kw::EventSystem loose;
    loose.MakeCurrent();
    loose.InstallHook();
    // The first frame with the new event system discards the stale tap queued above, so the count
    // stays at 1. The tap queued after it is delivered.
    Frames(1);
    EXPECT_EQ(clicks->clicks, 1);
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Down, At({0, 0}), {}});
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Up, At({0, 0}), {}});
    Frames(1);
    EXPECT_EQ(clicks->clicks, 2);
    kw::Engine::Reset();
    loose.InstallHook();
    // A new canvas and box are built after the reset, so that this click doesn't depend on the
    // earlier scene.
    kw::GameObject* canvas2 = MakeCanvas("Canvas2", 0);
    auto* clicks2 = Box("box2", canvas2, {0, 0})->AddComponent<ClickOnly>();
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Down, At({0, 0}), {}});
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Up, At({0, 0}), {}});
    Frames(1);
    EXPECT_EQ(clicks2->clicks, 1);
    // The event system is a local variable, so its hook is taken out before it goes out of scope.
    loose.RemoveHook();
}

}  // namespace
}  // namespace kwtest
