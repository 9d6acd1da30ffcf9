/*
 * Drives buttons, toggles, sliders, scrollbars, scroll views and text fields with simulated
 * pointer, wheel and keyboard input, then checks the values, visuals and listener calls that
 * result. ControlsTest adds builders for stretched parts and a ready slider to the pointer helpers
 * of UiEventsTest; ScrollRectTest and InputFieldTest extend it with a control built in SetUp. The
 * pointer helpers hand samples straight to the event system, so their effects can be checked at
 * once, while a field changed from code may need Frames() before the control reacts. Positions are
 * canvas units from the screen's centre.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kwtest {
namespace {

using kw::Vec2;

class ControlsTest : public UiEventsTest {
protected:
    // A stretched child filling its parent.
    kw::RectTransform* Fill(const std::string& name, kw::GameObject* parent, bool withImage = false) {
        kw::GameObject* go = kw::GameObject::Create(name, parent->transform(), kw::TransformKind::Rect);
        auto* rt = go->transform()->AsRect();
        // Anchors on opposite corners tie the size to the parent's, and the zero size delta below
        // adds nothing to it, so the child covers the parent exactly.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        if (withImage) go->AddComponent<kw::Image>();
        return rt;
    }

    // A 200 x 20 slider centred on the screen: track from x = -100 to 100.
    kw::Slider* MakeSlider() {
        kw::GameObject* go = Box("slider", canvasGo, {0, 0}, {200, 20});
        auto* slider = go->AddComponent<kw::Slider>();
        kw::RectTransform* fillArea = Fill("fillArea", go);
        slider->fillRect = Fill("fill", fillArea->gameObject(), true);
        kw::RectTransform* handleArea = Fill("handleArea", go);
        kw::RectTransform* handle = Fill("handle", handleArea->gameObject(), true);
        // The handle starts as a stretched child; a width delta of 20 keeps it 20 units wide once
        // the slider brings its two x anchors together at the value.
        handle->SetSizeDelta({20, 0});
        slider->handleRect = handle;
        // The rects were assigned as plain fields after the slider was added, so the anchors are
        // brought in line with the value by hand before a test presses on them.
        slider->UpdateVisuals();
        return slider;
    }
};

TEST_F(ControlsTest, ButtonListenersAreAddedRemovedAndInvokedFromCode) {
    kw::GameObject* go = Box("button", canvasGo, {0, 0});
    auto* button = go->AddComponent<kw::Button>();
    std::vector<std::string> calls;
    button->onClick.AddListener([&] { calls.push_back("first"); });
    // AddListener returns an id, kept here because RemoveListener needs it to find this one
    // listener again.
    const int second = button->onClick.AddListener([&] { calls.push_back("second"); });

    button->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    button->onClick.RemoveListener(second);
    // Only "first" is still registered, so a real click adds one entry to the two from Invoke: 2 +
    // 1 = 3.
    Tap({0, 0});
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back(), "first");

    button->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(calls.size(), 3u);
    button->interactable = true;

    button->onClick.RemoveAllListeners();
    Tap({0, 0});
    EXPECT_EQ(calls.size(), 3u);

    // A listener may destroy its own button; the rest of that invocation still runs.
    button->onClick.AddListener([&, go] { kw::GameObject::DestroyImmediate(go); });
    button->onClick.AddListener([&] { calls.push_back("after"); });
    Tap({0, 0});
    EXPECT_EQ(calls.back(), "after");
    Tap({0, 0});
    // The button is gone, so the second tap finds nothing to click. The four entries are first,
    // second, first and after.
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ControlsTest, ButtonTintFollowsPressAndInteractableWithoutLosingItsColour) {
    kw::GameObject* go = Box("button", canvasGo, {0, 0});
    auto* image = go->GetComponent<kw::Image>();
    image->color = {1, 0.5f, 0, 1};
    auto* button = go->AddComponent<kw::Button>();

    Move({0, 0});
    Down({0, 0});
    // The pressed tint multiplies the image's own colour: green 0.5 * 0.78 = 0.39. No frame has
    // run, so the press itself applies it.
    EXPECT_NEAR(image->color.g, 0.5f * 0.78f, 1e-4);
    Up({0, 0});
    // Releasing leaves the pointer over the button; moving away ends the hover too, and the colour
    // must come back exactly, with no rounding left over from the tint.
    Move({300, 300});
    EXPECT_EQ(image->color, (kw::Color{1, 0.5f, 0, 1}));

    // Game code recolours the image: that colour is what the tint applies to from now on.
    image->color = {0, 0, 1, 1};
    button->interactable = false;
    // Nothing is called when interactable changes, so a frame has to pass before the tint follows.
    // The new blue is the base by then: alpha 1 * 0.5 and blue 1 * 0.78.
    Frames(1);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(image->color.b, 0.78f, 1e-4);
    button->interactable = true;
    Frames(1);
    EXPECT_EQ(image->color, (kw::Color{0, 0, 1, 1}));
}

TEST_F(ControlsTest, SliderFollowsPressAndDragAlongItsTrack) {
    kw::Slider* slider = MakeSlider();
    std::vector<float> reported;
    slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });

    Down({-50, 0});  // a quarter along: the value jumps there
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
    // The press was not on the handle, so no grab offset applies: (52 + 100) / 200 = 0.76.
    Move({52, 3});  // drags have no threshold on a slider
    EXPECT_NEAR(slider->value(), 0.76f, 1e-4);
    Move({400, 0});  // past the end
    EXPECT_EQ(slider->value(), 1.f);
    Up({400, 0});
    // One report per change: 0.25, 0.76 and 1. The release at the same spot adds none.
    EXPECT_EQ(reported.size(), 3u);
    EXPECT_EQ(slider->fillRect->anchorMax().x, 1.f);

    slider->SetValue(0.5f);
    EXPECT_NEAR(slider->handleRect->anchorMin().x, 0.5f, 1e-6);
    EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.5f, 1e-6);
    // Grabbing the handle off-centre does not make it jump.
    Down({5, 0});
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4);
    Move({25, 0});
    EXPECT_NEAR(slider->value(), 0.6f, 1e-4);
    Up({25, 0});

    slider->interactable = false;
    Down({-90, 0});
    Up({-90, 0});
    EXPECT_NEAR(slider->value(), 0.6f, 1e-4);
}

TEST_F(ControlsTest, SliderWithWholeNumbersReportsEachWholeValueOnce) {
    kw::Slider* slider = MakeSlider();
    slider->SetMinValue(1);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // The range was changed after the slider was built, so the value is put at the new minimum.
    // The press at x = -100 then maps to 1 as well and reports nothing.
    slider->SetValueWithoutNotify(1);
    std::vector<float> reported;
    slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });

    // Track positions: value = 1 + 9 * (x + 100) / 200.
    Down({-100, 0});
    // By the formula above, the positions give 1.225, 1.45, 1.9, 2.035, 3.025 and 10, which round
    // to 1, 1, 2, 2, 3 and 10. Repeats are silent, leaving 2, 3 and 10.
    for (float x : {-95.f, -90.f, -80.f, -77.f, -55.f, 100.f}) Move({x, 0});
    Up({100, 0});
    EXPECT_EQ(reported, (std::vector<float>{2, 3, 10}));

    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value(), 3.f);
    slider->SetValue(-20);
    EXPECT_EQ(slider->value(), 1.f);
    // The maximum 0.5 now lies below the minimum 1; the value must settle on the minimum instead
    // of falling to 0.5.
    slider->SetMaxValue(0.5f);  // a range given backwards still clamps
    EXPECT_EQ(slider->value(), 1.f);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto* group = canvasGo->AddComponent<kw::ToggleGroup>();
    std::vector<kw::Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        kw::GameObject* go = Box("t" + std::to_string(i), canvasGo, {-200.f + 200.f * i, 0});
        auto* t = go->AddComponent<kw::Toggle>();
        // The initial state is set before the toggle joins the group and before its listener
        // exists, so building the row leaves changes empty.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        // The index is captured by value because it changes with the loop, while changes is shared
        // by the three listeners.
        t->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Tap({0, 0});
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    // The toggle that loses its place reports before the one that takes it.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));

    Tap({0, 0});  // the only one on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(changes.size(), 2u);

    // Read when the next tap arrives: the same tap that was refused above now switches the last
    // toggle off.
    group->allowSwitchOff = true;
    Tap({0, 0});
    EXPECT_FALSE(group->AnyTogglesOn());

    // The check mark shows only while on.
    kw::Toggle* t = toggles[2];
    t->graphic = Box("check", t->gameObject(), {0, 0}, {10, 10})->GetComponent<kw::Image>();
    t->SetIsOn(true);
    EXPECT_TRUE(t->graphic->enabled());
    // allowSwitchOff is still set from above; without it the group would hold on to its only
    // toggle that is on.
    t->SetIsOn(false);
    EXPECT_FALSE(t->graphic->enabled());
}

TEST_F(ControlsTest, ScrollbarHandleFollowsValueAndDrag) {
    kw::GameObject* go = Box("bar", canvasGo, {0, 0}, {20, 400});
    auto* bar = go->AddComponent<kw::Scrollbar>();
    kw::RectTransform* area = Fill("area", go);
    bar->handleRect = Fill("handle", area->gameObject(), true);
    bar->SetDirection(kw::Scrollbar::Direction::BottomToTop);
    // Size is the share of the track that the handle covers: 0.25 of 400 is 100 units, which
    // leaves 300 to travel.
    bar->SetSize(0.25f);
    bar->SetValue(0);
    EXPECT_NEAR(bar->handleRect->anchorMin().y, 0, 1e-6);
    EXPECT_NEAR(bar->handleRect->anchorMax().y, 0.25f, 1e-6);

    // The handle spans y = -200..-100; drag it up by 150 of the 300 it can travel.
    Down({0, -150});
    Move({0, 0});
    Up({0, 0});
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
    // The lower anchor is the value times the free share of the track: 0.5 * (1 - 0.25) = 0.375.
    EXPECT_NEAR(bar->handleRect->anchorMin().y, 0.375f, 1e-4);

    // Three steps allow 0, 0.5 and 1, so 0.6 snaps to 0.5.
    bar->numberOfSteps = 3;
    bar->SetValue(0.6f);
    EXPECT_EQ(bar->value(), 0.5f);
}

// Gives each test a vertical list in a smaller view. Y() is 0 with the list at its top and grows
// as the list moves up, as far as 1000 - 400 = 600 at the bottom.
class ScrollRectTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // A 400 x 400 view onto a 400 x 1000 list whose top sits at the view's top.
        kw::GameObject* view = Box("view", canvasGo, {0, 0}, {400, 400});
        scroll = view->AddComponent<kw::ScrollRect>();
        scroll->horizontal = false;
        kw::GameObject* contentGo = kw::GameObject::Create("content", view->transform(), kw::TransformKind::Rect);
        content = contentGo->transform()->AsRect();
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        // With the pivot and both anchors on the top edge, the anchored y is the distance the list
        // has moved up from the view's top.
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->content = content;
    }
    float Y() const { return content->anchoredPosition().y; }

    kw::ScrollRect* scroll = nullptr;
    kw::RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndNormalizedPositionFollows) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4);
    Down({0, 0});
    Move({0, 20});   // past the threshold: the drag starts here
    Move({0, 320});  // 300 up from where the drag started
    EXPECT_NEAR(Y(), 300, 1e-3);
    // The normalized position runs the other way from Y(): 1 is the top and 0 the bottom, so 1 -
    // 300 / 600 = 0.5.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4);
    Up({0, 320});

    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 600, 1e-3);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollRectTest, ElasticEdgesStretchLessAndSpringBack) {
    Down({0, 0});
    Move({0, -20});
    Move({0, -220});  // 200 past the top edge
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -200);  // rubber band: less than the pointer moved
    Up({0, -220});
    // The spring works over frames after the release, so time has to pass; it only needs to come
    // within half a unit of the edge.
    Frames(60);
    EXPECT_NEAR(Y(), 0, 0.5f);

    // The same gesture again, but a clamped view must not leave the edge even while the pointer is
    // held.
    scroll->movementType = kw::ScrollRect::MovementType::Clamped;
    Down({0, 0});
    Move({0, -20});
    Move({0, -220});
    EXPECT_NEAR(Y(), 0, 1e-3);
    Up({0, -220});
}

TEST_F(ScrollRectTest, InertiaCarriesOnAfterAFlickAndTheWheelScrolls) {
    Down({0, 0});
    Move({0, 20});
    Frames(1);
    // Velocity needs movement spread over time, so a frame follows each step of 30 units. The last
    // step ends at 20 + 150 = 170, where the pointer is released.
    for (int i = 1; i <= 5; ++i) {
        Move({0, 20.f + 30.f * i});
        Frames(1);
    }
    Up({0, 170});
    const float released = Y();
    EXPECT_GT(scroll->velocity().y, 0);
    Frames(10);
    EXPECT_GT(Y(), released);
    scroll->StopMovement();
    // Back to the top, so that the wheel's movement can be read directly from Y().
    scroll->SetNormalizedPosition({0, 1});

    kw::PointerSample s;
    s.phase = kw::PointerSample::Phase::Scroll;
    s.position = At({0, 0});
    s.scrollDelta = {0, -2};  // two notches towards the player: the list moves up
    es->ProcessSample(s);
    EXPECT_NEAR(Y(), 2 * scroll->scrollSensitivity, 1e-3);
}

TEST_F(ScrollRectTest, ScrollbarAndViewStayInStep) {
    kw::GameObject* barGo = Box("bar", canvasGo, {300, 0}, {20, 400});
    auto* bar = barGo->AddComponent<kw::Scrollbar>();
    bar->handleRect = Fill("handle", barGo, true);
    bar->SetDirection(kw::Scrollbar::Direction::BottomToTop);
    scroll->verticalScrollbar = bar;
    Frames(1);
    // The bar's size is the visible share of the list, 400 / 1000 = 0.4, and it takes over the
    // view's position, here the top.
    EXPECT_NEAR(bar->size(), 0.4f, 1e-4);
    EXPECT_NEAR(bar->value(), 1.f, 1e-4);

    bar->SetValue(0.25f);
    // Setting the bar moves the view at once: (1 - 0.25) * 600 = 450. In the other direction the
    // bar catches up on the next frame.
    EXPECT_NEAR(Y(), 450, 1e-3);
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
}

// Provides a focusable field with its display text, and collects in ended the text that each
// finished edit reports. Type and Key queue their input and process it straight away, so a test
// can check the field after every step.
class InputFieldTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        kw::GameObject* go = Box("field", canvasGo, {0, 0}, {400, 60});
        field = go->AddComponent<kw::InputField>();
        auto* text = kw::GameObject::Create("text", go->transform(), kw::TransformKind::Rect)->AddComponent<kw::Text>();
        field->textComponent = text;
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    void Type(const std::string& s) {
        kw::TextInput::Queue(s);
        es->Process();
    }
    void Key(kw::TextInput::Key k) {
        kw::TextInput::QueueKey(k);
        es->Process();
    }

    kw::InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypedTextGoesToTheSelectedFieldOnly) {
    // Text typed with no selection is dropped, not kept for the field that is focused next, as the
    // later checks show.
    Type("lost");  // nothing selected
    EXPECT_EQ(field->text(), "");
    Tap({0, 0});
    EXPECT_TRUE(field->isFocused());
    Type("放生");
    Type("ok");
    EXPECT_EQ(field->text(), "放生ok");
    EXPECT_EQ(field->textComponent->text, "放生ok");
    Key(kw::TextInput::Key::Backspace);
    Key(kw::TextInput::Key::Left);
    // Backspace removed k, and Left put the caret before o, so this one deletes 生, which takes
    // three bytes in UTF-8.
    Key(kw::TextInput::Key::Backspace);  // a whole character, not a byte
    EXPECT_EQ(field->text(), "放o");
    Key(kw::TextInput::Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"放o"}));

    // A press elsewhere ends an edit too.
    Tap({0, 0});
    // Focusing the field again puts the caret at the end, so the mark follows the existing text.
    Type("!");
    Tap({0, 400});
    EXPECT_EQ(ended.back(), "放o!");
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, LimitsContentTypesAndMalformedInput) {
    struct Case {
        kw::InputField::ContentType type;
        int limit;
        std::string typed;
        std::string expected;
    };
    // A limit of 0 means no limit, and limits count characters, not bytes. Malformed UTF-8 and
    // control characters are dropped one by one while the text around them is kept. A minus counts
    // only at the front and a decimal point only once. The split literals stop the hex escapes
    // from swallowing the b and c that follow.
    const std::vector<Case> cases = {
        {kw::InputField::ContentType::Standard, 4, "abcdef", "abcd"},
        {kw::InputField::ContentType::Standard, 3, "一二三四", "一二三"},
        {kw::InputField::ContentType::Standard, 0, "a\xff\xfe" "b\xc0\xaf" "c\x01\n", "abc"},
        {kw::InputField::ContentType::IntegerNumber, 0, "-12a.3-", "-123"},
        {kw::InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23"},
        {kw::InputField::ContentType::Alphanumeric, 0, "a b_9é", "ab9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetText("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        Tap({0, 0});
        Type(c.typed);
        EXPECT_EQ(field->text(), c.expected);
        // Ends the edit, so that the next case starts with an unfocused field.
        Key(kw::TextInput::Key::Enter);
    }
    // Text set from code is cut to the limit as well.
    field->characterLimit = 2;
    field->SetText("放生池");
    EXPECT_EQ(field->text(), "放生");

    field->SetText("secret");
    field->contentType = kw::InputField::ContentType::Password;
    // The mask shows one star per character, while the limit of 2 from above still applies.
    field->SetText("pw");
    EXPECT_EQ(field->textComponent->text, "**");
}

TEST_F(InputFieldTest, EscapeGivesUpTheEdit) {
    field->SetText("keep");
    std::vector<std::string> values;
    field->onValueChanged.AddListener([&](const std::string& s) { values.push_back(s); });
    Tap({0, 0});
    Type("x");
    Key(kw::TextInput::Key::Escape);
    EXPECT_EQ(field->text(), "keep");
    EXPECT_EQ(ended, (std::vector<std::string>{"keep"}));
    // Going back to the old text counts as a change and is reported, and the edit still ends with
    // the restored text.
    EXPECT_EQ(values, (std::vector<std::string>{"keepx", "keep"}));
}

}  // namespace
}  // namespace kwtest
