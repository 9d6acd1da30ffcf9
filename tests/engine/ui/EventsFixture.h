/*
 * Sets up a small UI scene for event tests and offers shorthand for building objects and sending
 * pointer input. SetUp makes a canvas that carries the event system; Down, Move and Up go through
 * Sample, which converts the position and has the event system process it immediately, without the
 * input queue or a frame. Recorder and ClickOnly are the receiving ends: components that note what
 * reaches them, for a test to compare with what it expects.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextInput.h"
#include "tests/support/EngineTest.h"

namespace kwtest {

// A 1000 x 1000 screen with an overlay canvas (canvas units are pixels, origin at the
// screen's centre for direct children) and an event system fed sample by sample.
class UiEventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The size is set before the canvas is made, because MakeCanvas fits a root canvas to the
        // screen as it stands at that moment.
        kw::Screen::SetSize(1000, 1000);
        // The input queues are static and outlast a test, so leftovers are thrown away both here
        // and in TearDown.
        kw::PointerInput::Clear();
        kw::TextInput::Clear();
        canvasGo = MakeCanvas("Canvas", 0);
        es = canvasGo->AddComponent<kw::EventSystem>();
    }
    void TearDown() override {
        kw::PointerInput::Clear();
        kw::TextInput::Clear();
        EngineTest::TearDown();
    }

    kw::GameObject* MakeCanvas(const std::string& name, int order, kw::Transform* parent = nullptr) {
        kw::GameObject* go = kw::GameObject::Create(name, parent, kw::TransformKind::Rect);
        auto* c = go->AddComponent<kw::Canvas>();
        c->sortingOrder = order;
        // A nested canvas has to override sorting for its own order to count; a root canvas is
        // sized to the screen instead.
        if (parent) c->overrideSorting = true;
        if (!parent) c->FitToScreen();
        return go;
    }

    // A raycast-target image centred at pos (relative to the parent's centre).
    kw::GameObject* Box(const std::string& name, kw::GameObject* parent, kw::Vec2 pos, kw::Vec2 size = {100, 100}) {
        kw::GameObject* go = kw::GameObject::Create(name, parent->transform(), kw::TransformKind::Rect);
        auto* rt = go->transform()->AsRect();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        go->AddComponent<kw::Image>();
        return go;
    }
    // An object without a graphic (a handler-only ancestor).
    kw::GameObject* Node(const std::string& name, kw::GameObject* parent) {
        kw::GameObject* go = kw::GameObject::Create(name, parent->transform(), kw::TransformKind::Rect);
        // As large as the screen, yet without an image it is not hit itself; it takes part only
        // through its children.
        go->transform()->AsRect()->SetSizeDelta({1000, 1000});
        return go;
    }

    // Screen point of a position given relative to the screen's centre.
    static kw::Vec2 At(kw::Vec2 p) { return {500 + p.x, 500 + p.y}; }

    // The default id -1 is a pointer that stays known after its release, while ids from 0 up act
    // as touches and are forgotten once lifted. No scroll delta is set, so wheel tests build their
    // own sample.
    void Sample(kw::PointerSample::Phase phase, kw::Vec2 p, int id = -1) {
        kw::PointerSample s;
        s.id = id;
        s.phase = phase;
        s.position = At(p);
        es->ProcessSample(s);
    }
    void Down(kw::Vec2 p, int id = -1) { Sample(kw::PointerSample::Phase::Down, p, id); }
    void Move(kw::Vec2 p, int id = -1) { Sample(kw::PointerSample::Phase::Move, p, id); }
    void Up(kw::Vec2 p, int id = -1) { Sample(kw::PointerSample::Phase::Up, p, id); }
    // Presses and releases at one point, so no drag can start. Taps in quick succession count as
    // multiple clicks.
    void Tap(kw::Vec2 p) {
        Down(p);
        Up(p);
    }

    kw::GameObject* canvasGo = nullptr;
    kw::EventSystem* es = nullptr;
    // What Recorders write; lives as long as the fixture, since tearing the scene down
    // still sends exits.
    std::vector<std::string> events;
};

// Records every event it gets as "<object>:<kind>".
class Recorder : public kw::Component,
                 public kw::IPointerEnterHandler,
                 public kw::IPointerExitHandler,
                 public kw::IPointerDownHandler,
                 public kw::IPointerUpHandler,
                 public kw::IPointerClickHandler,
                 public kw::IInitializePotentialDragHandler,
                 public kw::IBeginDragHandler,
                 public kw::IDragHandler,
                 public kw::IEndDragHandler,
                 public kw::IDropHandler,
                 public kw::IScrollHandler {
public:
    // The list is borrowed, not owned, and must outlive the component; the fixture's events member
    // does.
    explicit Recorder(std::vector<std::string>* log) : m_log(log) {}
    void OnPointerEnter(kw::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(kw::PointerEventData&) override { Add("exit"); }
    void OnPointerDown(kw::PointerEventData&) override { Add("down"); }
    void OnPointerUp(kw::PointerEventData&) override { Add("up"); }
    void OnPointerClick(kw::PointerEventData&) override { Add("click"); }
    void OnInitializePotentialDrag(kw::PointerEventData&) override { Add("potential"); }
    void OnBeginDrag(kw::PointerEventData&) override { Add("begin"); }
    void OnDrag(kw::PointerEventData&) override { Add("drag"); }
    void OnEndDrag(kw::PointerEventData&) override { Add("end"); }
    void OnDrop(kw::PointerEventData&) override { Add("drop"); }
    void OnScroll(kw::PointerEventData&) override { Add("scroll"); }

private:
    // The name is read when the event arrives, which tells recorders apart when several share one
    // list.
    void Add(const char* kind) { m_log->push_back(GetName() + ":" + kind); }
    std::vector<std::string>* m_log;
};

// Handles only clicks.
class ClickOnly : public kw::Component, public kw::IPointerClickHandler {
public:
    // Having no down handler matters: a press can then be taken by an ancestor that has one, and
    // this component gets no click.
    int clicks = 0;
    void OnPointerClick(kw::PointerEventData&) override { ++clicks; }
};

}  // namespace kwtest
