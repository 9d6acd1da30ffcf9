/*
 * Checks three slider-like widgets: an on/off switch with a sliding knob, a count picker driven by
 * a slider, and a link that keeps a scrollbar and a slider at opposite values. Each case builds
 * its widget from boxes on the canvas and fills the public fields by hand. It then changes a value
 * at one end, by code or by a tap, and checks what the other end shows. The tween system is
 * installed because the switch takes several frames to slide, and its state changes only when the
 * slide ends.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/ui/widgets/DragSlider.h"
#include "src/ui/widgets/ScrollSlider.h"
#include "src/ui/widgets/SliderButton.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kindwater {
namespace {

class SliderWidgetsTest : public kwtest::UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        kw::TweenSystem::Install();
    }

    // A switch 200 wide: marks at x = -50 (off) and 50 (on).
    SliderButton* MakeSwitch() {
        kw::GameObject* go = Box("switch", canvasGo, {0, 0}, {200, 80});
        go->AddComponent<kw::Button>();
        auto* sw = go->AddComponent<SliderButton>();
        sw->leftPos = Box("left", go, {-50, 0}, {1, 1})->transform();
        sw->rightPos = Box("right", go, {50, 0}, {1, 1})->transform();
        // The knob starts at 0, on neither mark, so a case sets the state with IsOn() before it
        // relies on the position.
        sw->handler = Box("knob", go, {0, 0}, {60, 60})->GetComponent<kw::Image>();
        sw->closeImg = Box("close", go, {0, 0}, {200, 80})->GetComponent<kw::Image>();
        return sw;
    }
    // The knob and the marks share a parent, so the local x compares directly with -50 and 50.
    static float KnobX(SliderButton* sw) { return sw->handler->transform()->localPosition().x; }
};

TEST_F(SliderWidgetsTest, SwitchFlipsWhenTheSlideEnds) {
    SliderButton* sw = MakeSwitch();
    std::vector<bool> reported;
    sw->onValueChanged = [&](bool on) { reported.push_back(on); };

    // Setting the state in code places the knob at once, so no frames are needed before the check.
    sw->IsOn(true);
    EXPECT_FLOAT_EQ(KnobX(sw), 50);
    EXPECT_FALSE(sw->closeImg->gameObject()->activeSelf());

    // On: the knob slides left and the close image fades in.
    sw->OnClickButton();
    EXPECT_TRUE(sw->closeImg->gameObject()->activeSelf());
    // Three frames stop in the middle of the slide; the five that follow, eight in all, carry it
    // past the end.
    Frames(3);
    EXPECT_TRUE(sw->IsOn()) << "the state flips only when the slide ends";
    EXPECT_TRUE(reported.empty());
    Frames(5);
    EXPECT_EQ(reported, (std::vector<bool>{false}));
    EXPECT_FALSE(sw->IsOn());
    EXPECT_FLOAT_EQ(KnobX(sw), -50);
    EXPECT_TRUE(sw->closeImg->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(sw->closeImg->color.a, 1);

    // Off, clicked through its button: slides right, reports true, the close image goes.
    Tap({0, 0});
    Frames(8);
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(KnobX(sw), 50);
    EXPECT_FALSE(sw->closeImg->gameObject()->activeSelf());

    sw->IsOn(false);
    EXPECT_FLOAT_EQ(KnobX(sw), -50);
    EXPECT_TRUE(sw->closeImg->gameObject()->activeSelf());
    EXPECT_EQ(reported.size(), 2u) << "setting the state in code reports nothing";
}

TEST_F(SliderWidgetsTest, CountPickerShowsItsRangeAndClampsTheCount) {
    kw::GameObject* go = Box("picker", canvasGo, {0, 0}, {400, 100});
    // Fields come from the template before creation runs.
    kw::GameObject* sliderGo = Box("slider", go, {0, 0}, {300, 20});
    auto* slider = sliderGo->AddComponent<kw::Slider>();
    slider->SetWholeNumbers(true);
    auto label = [&](const char* name) { return Box(name, go, {0, 0})->AddComponent<kw::Text>(); };
    kw::Text* min = label("min");
    kw::Text* max = label("max");
    kw::Text* current = label("current");
    // A component added to a live object would go through creation with these four fields still
    // null. A detached object waits for Activate(), which comes after they are filled.
    kw::GameObject* pickerGo = kw::GameObject::CreateDetached("pickerComp", kw::TransformKind::Rect);
    auto* picker = pickerGo->AddComponent<DragSlider>();
    picker->Slider = slider;
    picker->Min = min;
    picker->Max = max;
    picker->Current = current;
    pickerGo->Activate(go->transform());

    // A new range starts at its lower end, so the count, the label and the slider all show 1.
    picker->Set(1, 10);
    EXPECT_EQ(min->text, "1");
    EXPECT_EQ(max->text, "10");
    EXPECT_EQ(current->text, "1");
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(picker->Count, 1);

    slider->SetValue(7);
    EXPECT_EQ(picker->Count, 7);
    EXPECT_EQ(current->text, "7");

    // Called directly to hand over numbers outside the range of 1 to 10: 15 comes out as 10 and -3
    // as 1.
    picker->OnValueChange(15);
    EXPECT_EQ(picker->Count, 10);
    picker->OnValueChange(-3);
    EXPECT_EQ(picker->Count, 1);

    // A later range above the old one still lands on its minimum.
    picker->Set(20, 30);
    // The new minimum of 20 lies above the old maximum of 10, so the ranges do not overlap. A
    // value held back by the old maximum would end at 10 instead of 20.
    EXPECT_FLOAT_EQ(slider->minValue(), 20);
    EXPECT_FLOAT_EQ(slider->maxValue(), 30);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    EXPECT_EQ(picker->Count, 20);
}

TEST_F(SliderWidgetsTest, ScrollbarAndSliderMoveInOppositeSenses) {
    kw::GameObject* go = Box("pair", canvasGo, {0, 0}, {400, 400});
    auto* bar = Box("bar", go, {-100, 0}, {20, 300})->AddComponent<kw::Scrollbar>();
    auto* slider = Box("slider", go, {100, 0}, {20, 300})->AddComponent<kw::Slider>();
    auto* sync = go->AddComponent<ScrollSlider>();
    sync->scrollbar = bar;
    sync->slider = slider;
    sync->ChooseType = ScrollSlider::Type::DownToTop;
    // Applies the chosen type to both controls, so it has to follow the assignment of the two
    // fields and ChooseType.
    sync->OnValidate();
    EXPECT_EQ(slider->direction(), kw::Slider::Direction::BottomToTop);
    EXPECT_EQ(bar->direction(), kw::Scrollbar::Direction::BottomToTop);
    Frames(1);

    // Each control holds 1 minus the other: 0.25 on the bar gives 0.75 on the slider, and 0.4 on
    // the slider gives 0.6 on the bar.
    bar->SetValue(0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(bar->value(), 0.6f);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f) << "no echo back to the slider";

    // A hidden scrollbar holds the slider at 0.
    bar->gameObject()->SetActive(false);
    // With the bar visible this would set it to 0.1. Hidden, the bar keeps its 0.6 and the slider
    // is put back to 0.
    slider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    EXPECT_FLOAT_EQ(bar->value(), 0.6f);
}

}  // namespace
}  // namespace kindwater
