/*
 * Checks that controls described in a JSON template come out of loading and instantiation with the
 * right fields. The fixture fills a registry with the core and UI control types, the template text
 * is parsed against that registry, and one instance is then inspected control by control. The
 * values are chosen so that rounding, limits, enum names and references between objects all have
 * to work through data, not just through setters.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiControlTypes.h"
#include "tests/support/EngineTest.h"

namespace {

class ControlsTypesTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both sets are needed before parsing, because the template names its component types as
        // strings and is given this registry to read them with.
        kw::RegisterCoreTypes(registry);
        kw::RegisterUiControlTypes(registry);
        kw::Screen::SetSize(1080, 1920);
    }
    kw::Registry registry;
};

TEST_F(ControlsTypesTest, TemplatesHoldTheControlsAndTheirFields) {
    // Object references are paths from the template's root, not from the object that holds them:
    // the slider names its own child as Slider/Fill, and the toggle's group "." is the window
    // itself.
    auto t = kw::Template::FromText(R"({"name": "Window", "rect": true, "components": [
            {"type": "Canvas"}, {"type": "EventSystem", "pixelDragThreshold": 24}, {"type": "ToggleGroup"}],
        "children": [
            {"name": "Slider", "rect": true, "components": [
                {"type": "Image"},
                {"type": "Slider", "minValue": 1, "maxValue": 10, "wholeNumbers": true, "value": 4.4,
                 "direction": "BottomToTop", "fillRect": "Slider/Fill"}],
             "children": [{"name": "Fill", "rect": true, "components": [{"type": "Image"}]}]},
            {"name": "Ok", "rect": true, "components": [
                {"type": "Image"},
                {"type": "Button", "interactable": false, "transition": "None",
                 "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]}}]},
            {"name": "Check", "rect": true, "components": [
                {"type": "Toggle", "isOn": false, "group": ".", "graphic": "Ok"}]},
            {"name": "List", "rect": true, "components": [
                {"type": "ScrollRect", "content": "List/Content", "horizontal": false, "movementType": "Clamped",
                 "scrollSensitivity": 20}],
             "children": [{"name": "Content", "rect": true}]},
            {"name": "Name", "rect": true, "components": [
                {"type": "InputField", "characterLimit": 3, "text": "abcdef", "contentType": "Alphanumeric"}]},
            {"name": "Grid", "rect": true, "components": [{"type": "EventTrigger"}]}
        ]})",
                                    "controls.json", registry);
    if (!t) {
        // The logged messages are added as failures first, so the output shows why loading failed.
        // FAIL then leaves the test before the empty template is used.
        for (const auto& e : log().entries()) ADD_FAILURE() << e.message;
        FAIL() << "the template did not load";
    }
    kw::GameObject* w = t->Instantiate();
    EXPECT_EQ(w->GetComponent<kw::EventSystem>()->pixelDragThreshold, 24);

    auto* slider = w->transform()->Find("Slider")->GetComponent<kw::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minValue(), 1.f);
    EXPECT_EQ(slider->maxValue(), 10.f);
    // wholeNumbers rounds the 4.4 from the template to 4.
    EXPECT_EQ(slider->value(), 4.f);
    EXPECT_EQ(slider->direction(), kw::Slider::Direction::BottomToTop);
    ASSERT_TRUE(slider->fillRect);
    // The direction is vertical, so the fill grows along y: (4 - 1) / (10 - 1) = 3 / 9.
    EXPECT_NEAR(slider->fillRect->anchorMax().y, 3.f / 9.f, 1e-5);

    auto* ok = w->transform()->Find("Ok")->GetComponent<kw::Button>();
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->interactable);
    EXPECT_EQ(ok->transition, kw::Selectable::Transition::None);
    EXPECT_EQ(ok->colors.pressedColor, (kw::Color{0.5f, 0.5f, 0.5f, 1}));
    // The template names no target graphic; the button falls back to the image on its own object.
    EXPECT_EQ(ok->targetGraphic.Get(), ok->GetComponent<kw::Image>());

    auto* check = w->transform()->Find("Check")->GetComponent<kw::Toggle>();
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isOn());
    // The group has to be the instance's own component, so the reference is compared with the one
    // found on the window.
    EXPECT_EQ(check->group(), w->GetComponent<kw::ToggleGroup>());

    auto* list = w->transform()->Find("List")->GetComponent<kw::ScrollRect>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->content.Get(), w->transform()->Find("List/Content"));
    EXPECT_FALSE(list->horizontal);
    EXPECT_EQ(list->movementType, kw::ScrollRect::MovementType::Clamped);

    auto* name = w->transform()->Find("Name")->GetComponent<kw::InputField>();
    ASSERT_NE(name, nullptr);
    // The limit of 3 cuts text that comes from data, just as it cuts typed text.
    EXPECT_EQ(name->text(), "abc");
    EXPECT_EQ(name->contentType, kw::InputField::ContentType::Alphanumeric);

    EXPECT_NE(w->transform()->Find("Grid")->GetComponent<kw::EventTrigger>(), nullptr);
}

}  // namespace
