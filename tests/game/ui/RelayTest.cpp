/*
 * Checks the components that pass pointer events on to what lies beneath them or share them out
 * among listeners. Cases build boxes on a canvas, then either drive whole gestures with Down, Move
 * and Up or call a relay's handlers one at a time. EventPasser runs its own action and relays the
 * gesture, EventThroughView remembers the pressed and dragged objects and obeys hooks that can
 * veto a step, and the two trigger handlers keep one entry per event kind. Creation order matters,
 * because later boxes cover earlier ones, and recorders write to one shared list, so the order of
 * events can be compared.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "src/ui/framework/BaseEventtrigger.h"
#include "src/ui/framework/BaseGridHandler.h"
#include "src/ui/framework/EventPasser.h"
#include "src/ui/framework/EventThroughView.h"
#include "src/ui/widgets/UIButtonEffect.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kindwater {
namespace {

using kw::Vec2;

class RelayTest : public kwtest::UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        // The press effect changes its scale over several frames, so the tween system has to be in
        // place before a case steps frames.
        kw::TweenSystem::Install();
    }

    // A 200 x 100 button with its press effect, centred on the screen.
    kw::Button* MakeButton(int* clicks) {
        kw::GameObject* go = Box("button", canvasGo, {0, 0}, {200, 100});
        auto* button = go->AddComponent<kw::Button>();
        go->AddComponent<UIButtonEffect>();
        // The listener keeps the caller's pointer, so the counter has to outlive the button.
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    // A screen-wide overlay drawn over everything made before it.
    EventPasser* MakeOverlay(const std::string& name) {
        return Box(name, canvasGo, {0, 0}, {1000, 1000})->AddComponent<EventPasser>();
    }
    static float Scale(kw::Component* c) { return c->transform()->localScale().x; }

    // Pointer data at a point relative to the screen's centre, for calling relay handlers
    // one event at a time.
    kw::PointerEventData DataAt(Vec2 p) {
        kw::PointerEventData d;
        d.position = At(p);
        return d;
    }
};

TEST_F(RelayTest, TapOnOverlayRunsItsActionAndClicksTheButtonBelow) {
    int clicks = 0;
    kw::Button* button = MakeButton(&clicks);
    EventPasser* overlay = MakeOverlay("overlay");
    int actions = 0;
    overlay->action.AddListener([&] { ++actions; });

    Down({0, 0});
    // Twelve frames are enough for the press effect to settle at 0.9 of the full size.
    Frames(12);
    EXPECT_NEAR(Scale(button), 0.9f, 1e-4f) << "the press reaches the button's effect through the overlay";
    ASSERT_EQ(overlay->btns.size(), 1u);

    Up({0, 0});
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(clicks, 1);
    Frames(12);
    EXPECT_NEAR(Scale(button), 1.f, 1e-4f);

    // A second press records the same effect once; a release far away still restores it.
    Down({0, 0});
    Frames(12);
    // The button reaches 100 across and 50 up from the centre, so this point is well outside it.
    // The release must still reach the effect recorded at the press, or the button would stay
    // shrunk.
    Move({400, 400});
    Up({400, 400});
    Frames(12);
    EXPECT_NEAR(Scale(button), 1.f, 1e-4f);
    EXPECT_EQ(overlay->btns.size(), 1u);
    EXPECT_EQ(clicks, 1) << "released off the button: no click";
}

TEST_F(RelayTest, StackedOverlaysRunBothActionsNearestFirstThenClickTheButton) {
    int clicks = 0;
    MakeButton(&clicks);
    std::vector<std::string> order;
    EventPasser* lower = MakeOverlay("lower");
    // Made last, so it lies on top: it is hit first and passes the tap to the lower overlay, which
    // passes it to the button.
    EventPasser* upper = MakeOverlay("upper");
    lower->action.AddListener([&] { order.push_back("lower"); });
    upper->action.AddListener([&] { order.push_back("upper"); });

    Tap({0, 0});
    EXPECT_EQ(order, (std::vector<std::string>{"upper", "lower"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(RelayTest, PasserWithNothingBelowDoesNothingAndReleasesWhenDestroyed) {
    int clicks = 0;
    kw::Button* button = MakeButton(&clicks);
    // Off the button, only the overlay is hit.
    EventPasser* overlay = MakeOverlay("overlay");
    Tap({400, 400});
    EXPECT_EQ(clicks, 0);

    // A destroyed relay releases what it pressed through to.
    Down({0, 0});
    Frames(12);
    ASSERT_NEAR(Scale(button), 0.9f, 1e-4f);
    // The press is still held and no Up follows, so only the overlay's own teardown can bring the
    // scale back from 0.9 to 1.
    kw::GameObject::DestroyImmediate(overlay->gameObject());
    Frames(12);
    EXPECT_NEAR(Scale(button), 1.f, 1e-4f);
}

// A gesture that starts on the overlay goes through whole: the press, its release (even off the
// pressed object), the drag to what drags beneath, and the objects dragged over are entered and
// left; an overlay shown during someone else's gesture stays out of its way until it ends.
TEST_F(RelayTest, PasserRelaysAWholeDragAndStepsAsideDuringAnother) {
    // A covers x from -300 to -100 and B from 100 to 300, so a drag from one centre to the other
    // leaves A before it enters B.
    kw::GameObject* a = Box("A", canvasGo, {-200, 0}, {200, 200});
    a->AddComponent<kwtest::Recorder>(&events);
    kw::GameObject* b = Box("B", canvasGo, {200, 0}, {200, 200});
    b->AddComponent<kwtest::Recorder>(&events);
    EventPasser* overlay = MakeOverlay("overlay");
    int actions = 0;
    overlay->action.AddListener([&] { ++actions; });

    Down({-200, 0});
    Frames(1);
    EXPECT_TRUE(overlay->Relaying());
    Move({-100, 0});
    Move({200, 0});
    Up({200, 0});
    Frames(1);
    EXPECT_FALSE(overlay->Relaying());
    // The first move begins A's drag. The second leaves A and enters B while A goes on being
    // dragged. On release A gets its up, B gets the drop, and A's drag ends last.
    const std::vector<std::string> relayed{"A:down", "A:potential", "A:enter", "A:begin", "A:drag", "A:exit",
                                           "B:enter", "A:drag", "A:up", "B:drop", "A:end"};
    EXPECT_EQ(events, relayed);
    EXPECT_EQ(actions, 0) << "a drag is no tap";

    // Shown while A is being dragged directly: A keeps its drag and B is entered, as with no
    // overlay; once let go, the overlay takes taps again.
    overlay->gameObject()->SetActive(false);
    events.clear();
    Down({-200, 0});
    Move({-150, 0});
    Frames(1);
    // The overlay now covers both boxes in the middle of A's drag, but the pointer went down
    // without it, so it must not take the gesture over.
    overlay->gameObject()->SetActive(true);
    Move({200, 0});
    Up({200, 0});
    Frames(1);
    // Only B's enter and A's final end are checked here, not the whole list of events.
    EXPECT_NE(std::find(events.begin(), events.end(), "B:enter"), events.end());
    EXPECT_EQ(events.back(), "A:end");
    events.clear();
    Tap({200, 0});
    EXPECT_EQ(actions, 1);
    EXPECT_NE(std::find(events.begin(), events.end(), "B:click"), events.end());

    // Hidden while it relays a press: what it pressed is released then, once.
    events.clear();
    Down({-200, 0});
    Frames(1);
    // Hiding the overlay has to release A by itself. The Up that follows must not send a second
    // release, hence the count of exactly 1.
    overlay->gameObject()->SetActive(false);
    Up({-200, 0});
    Frames(1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "A:up"), 1) << ::testing::PrintToString(events);
}

TEST_F(RelayTest, ThroughViewKeepsPressedAndDraggedObjects) {
    kw::GameObject* a = Box("A", canvasGo, {0, 0}, {200, 200});
    a->AddComponent<kwtest::Recorder>(&events);
    auto* view = Box("view", canvasGo, {0, 0}, {1000, 1000})->AddComponent<EventThroughView>();

    // The handlers are called directly with one shared data object, so the case, not the event
    // system, decides which calls come and in what order.
    kw::PointerEventData d = DataAt({0, 0});
    view->OnPointerDown(d);
    EXPECT_EQ(view->CurDownGo(), a);
    view->OnBeginDrag(d);
    ASSERT_TRUE(view->IsDraging());
    view->OnDrag(d);

    // A veto leaves the drag recorded.
    view->PointerDragEndBefore = [](kw::GameObject*, kw::PointerEventData&) { return false; };
    // False from the hook stops the step: A gets no end event and the drag stays open, so a later
    // OnEndDrag() can still finish it.
    view->OnEndDrag(d);
    EXPECT_TRUE(view->IsDraging());

    view->OnPointerUp(d);
    // The release above reached A, but with the drag still recorded this click does not: the
    // expected list has no A:click between A:up and A:end.
    view->OnPointerClick(d);
    EXPECT_EQ(view->CurDownGo(), nullptr) << "a click clears the press even when it is not forwarded";

    view->PointerDragEndBefore = nullptr;
    int after = 0;
    // Set only now, so the count of 1 belongs to the second attempt to end the drag, which nothing
    // vetoes.
    view->PointerDragEndAfter = [&](kw::GameObject* target, kw::PointerEventData&) {
        EXPECT_EQ(target, a);
        ++after;
        return true;
    };
    view->OnEndDrag(d);
    EXPECT_FALSE(view->IsDraging());
    EXPECT_EQ(after, 1);

    // With no drag recorded, both the press and the click reach A, which gives the last two events
    // of the list.
    view->OnPointerDown(d);
    view->OnPointerClick(d);
    EXPECT_EQ(events, (std::vector<std::string>{"A:down", "A:begin", "A:drag", "A:up", "A:end", "A:down", "A:click"}));
    // The handlers' log lines are checked too: at least one Info entry for each of these names.
    for (const char* line : {"OnPointerDown", "OnBeginDrag", "OnEndDrag", "OnPointerUp", "OnPointerClick"})
        EXPECT_GE(log().Count(kw::LogLevel::Info, line), 1) << line;
}

TEST_F(RelayTest, ThroughViewHooksAndSwitch) {
    kw::GameObject* a = Box("A", canvasGo, {0, 0}, {200, 200});
    a->AddComponent<kwtest::Recorder>(&events);
    auto* view = Box("view", canvasGo, {0, 0}, {1000, 1000})->AddComponent<EventThroughView>();
    kw::PointerEventData d = DataAt({0, 0});

    std::vector<std::string> calls;
    view->PointerClickBefore = [&](kw::GameObject*, kw::PointerEventData&) {
        calls.push_back("before");
        return false;
    };
    view->PointerClickAfter = [&](kw::GameObject*, kw::PointerEventData&) {
        calls.push_back("after");
        return true;
    };
    view->OnPointerDown(d);
    view->OnPointerClick(d);
    EXPECT_EQ(calls, (std::vector<std::string>{"before"})) << "a veto skips the click and the after hook";
    EXPECT_EQ(view->CurDownGo(), a) << "a vetoed click leaves the press recorded";

    // Switched off, the view forwards nothing and records no drag, even with A right under the
    // pointer.
    view->Active = false;
    events.clear();
    view->OnPointerDown(d);
    view->OnBeginDrag(d);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(view->IsDraging());

    // Off A only the view itself is under the pointer: no target, nothing sent.
    view->Active = true;
    kw::PointerEventData off = DataAt({400, 400});
    view->OnPointerDown(off);
    // The vetoed click had left A recorded as pressed. A press that finds no target replaces that
    // with null instead of keeping it.
    EXPECT_EQ(view->CurDownGo(), nullptr);
    EXPECT_TRUE(events.empty());
}

// The two handler types name this method differently. The branch is chosen at compile time, so a
// handler needs only the method of its own branch.
template <class Handler>
void AddListener(Handler* h, kw::EventTriggerType kind, std::function<void(kw::PointerEventData&)> fn) {
    if constexpr (std::is_same_v<Handler, BaseGridHandler>) h->AddTriggersListener(kind, std::move(fn));
    else h->AddEventTriggerListener(kind, std::move(fn));
}

// Runs the same checks on either handler type: shared entries, removal of one kind, then a full
// clear. A failed ASSERT leaves only this function, so the caller still goes on to the next type.
template <class Handler>
void CheckTriggerHandler(RelayTest& t, kw::GameObject* go, std::function<void(Vec2)> tap) {
    auto* handler = go->AddComponent<Handler>();
    std::vector<std::string> calls;
    AddListener(handler, kw::EventTriggerType::PointerDown, [&](kw::PointerEventData&) { calls.push_back("one"); });
    AddListener(handler, kw::EventTriggerType::PointerDown, [&](kw::PointerEventData&) { calls.push_back("two"); });
    AddListener(handler, kw::EventTriggerType::PointerClick, [&](kw::PointerEventData&) { calls.push_back("click"); });
    auto* trigger = go->GetComponent<kw::EventTrigger>();
    ASSERT_TRUE(trigger);
    // Three listeners of two kinds make two entries: PointerDown with two callbacks and
    // PointerClick with one.
    ASSERT_EQ(trigger->triggers.size(), 2u) << "listeners of one kind share one entry";
    EXPECT_EQ(trigger->triggers[0]->callback.GetListenerCount(), 2u);

    tap({0, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two", "click"}));

    // Removal empties the callbacks of one kind but keeps its entry, so the click still arrives
    // and the number of entries stays 2.
    handler->RemoveTriggersListener(kw::EventTriggerType::PointerDown);
    calls.clear();
    tap({0, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"click"}));
    EXPECT_EQ(trigger->triggers.size(), 2u) << "the silenced entry stays";

    // Clear() goes further than removal: the entries themselves go, both from the trigger and from
    // the handler's own record.
    handler->Clear();
    EXPECT_TRUE(trigger->triggers.empty());
    EXPECT_TRUE(handler->Entry.empty());
    calls.clear();
    tap({0, 0});
    EXPECT_TRUE(calls.empty());
    (void)t;
}

TEST_F(RelayTest, TriggerHandlersShareOneEntryPerKind) {
    auto tap = [this](Vec2 p) { Tap(p); };
    CheckTriggerHandler<BaseGridHandler>(*this, Box("grid", canvasGo, {0, 0}), tap);
    // Both boxes sit at the centre, so the first is destroyed at once and only the one under test
    // is left to take the taps.
    kw::GameObject::DestroyImmediate(kw::GameObject::Find("grid"));
    CheckTriggerHandler<BaseEventtrigger>(*this, Box("slot", canvasGo, {0, 0}), tap);
}

}  // namespace
}  // namespace kindwater
