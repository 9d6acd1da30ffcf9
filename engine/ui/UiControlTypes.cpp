/*
 * Describes the event system, the event trigger and the interactive controls to the Registry by
 * name, so that data can create them and fill them in. RegisterUiControlTypes is the entry point:
 * it runs RegisterUiTypes for the drawing types, then the enums, then the values and components,
 * with a base listed ahead of what builds on it. The string in an entry is the data-side name and
 * stands apart from the C++ name, so a member can be renamed freely, while a changed string breaks
 * documents that use it. Results go into the registry passed in; nothing is kept here.
 */
#include "engine/ui/UiControlTypes.h"

#include "engine/data/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTypes.h"

namespace kw {
namespace {
// Has the same name and signature as the helper in UiTypes.cpp. The unnamed namespace keeps the
// two apart as long as they are separate translation units; building both files as one would make
// this a redefinition.
void RegisterEnums(Registry& r) {
    // Names are tied to enumerators one by one, so reordering the C++ enum leaves names in data
    // valid, but a new enumerator has no name until it gets a line here.
    r.Enum<EventTriggerType>("EventTriggerType")
        .Value("PointerEnter", EventTriggerType::PointerEnter)
        .Value("PointerExit", EventTriggerType::PointerExit)
        .Value("PointerDown", EventTriggerType::PointerDown)
        .Value("PointerUp", EventTriggerType::PointerUp)
        .Value("PointerClick", EventTriggerType::PointerClick)
        .Value("Drag", EventTriggerType::Drag)
        .Value("Drop", EventTriggerType::Drop)
        .Value("Scroll", EventTriggerType::Scroll)
        .Value("Select", EventTriggerType::Select)
        .Value("Deselect", EventTriggerType::Deselect)
        .Value("InitializePotentialDrag", EventTriggerType::InitializePotentialDrag)
        .Value("BeginDrag", EventTriggerType::BeginDrag)
        .Value("EndDrag", EventTriggerType::EndDrag);
    r.Enum<Selectable::Transition>("SelectableTransition")
        .Value("None", Selectable::Transition::None)
        .Value("ColorTint", Selectable::Transition::ColorTint);
    r.Enum<Slider::Direction>("SliderDirection")
        .Value("LeftToRight", Slider::Direction::LeftToRight)
        .Value("RightToLeft", Slider::Direction::RightToLeft)
        .Value("BottomToTop", Slider::Direction::BottomToTop)
        .Value("TopToBottom", Slider::Direction::TopToBottom);
    // Slider::Direction and Scrollbar::Direction are distinct C++ types although their four names
    // match, so they need separate entries. A direction added to one is not picked up by the
    // other.
    r.Enum<Scrollbar::Direction>("ScrollbarDirection")
        .Value("LeftToRight", Scrollbar::Direction::LeftToRight)
        .Value("RightToLeft", Scrollbar::Direction::RightToLeft)
        .Value("BottomToTop", Scrollbar::Direction::BottomToTop)
        .Value("TopToBottom", Scrollbar::Direction::TopToBottom);
    r.Enum<ScrollRect::MovementType>("MovementType")
        .Value("Unrestricted", ScrollRect::MovementType::Unrestricted)
        .Value("Elastic", ScrollRect::MovementType::Elastic)
        .Value("Clamped", ScrollRect::MovementType::Clamped);
    r.Enum<InputField::ContentType>("InputContentType")
        .Value("Standard", InputField::ContentType::Standard)
        .Value("IntegerNumber", InputField::ContentType::IntegerNumber)
        .Value("DecimalNumber", InputField::ContentType::DecimalNumber)
        .Value("Alphanumeric", InputField::ContentType::Alphanumeric)
        .Value("Password", InputField::ContentType::Password);
    r.Enum<InputField::LineType>("InputLineType")
        .Value("SingleLine", InputField::LineType::SingleLine)
        .Value("MultiLineNewline", InputField::LineType::MultiLineNewline);
}
}  // namespace

void RegisterUiControlTypes(Registry& r) {
    // Stays first because UIBehaviour, the Base of several entries below, is registered in there.
    // A caller that wants the controls needs only this one function; calling RegisterUiTypes on
    // the same registry as well would register the drawing types twice.
    RegisterUiTypes(r);
    RegisterEnums(r);
    r.Value<Selectable::ColorBlock>("ColorBlock")
        .Field("normalColor", &Selectable::ColorBlock::normalColor)
        .Field("highlightedColor", &Selectable::ColorBlock::highlightedColor)
        .Field("pressedColor", &Selectable::ColorBlock::pressedColor)
        .Field("disabledColor", &Selectable::ColorBlock::disabledColor)
        .Field("colorMultiplier", &Selectable::ColorBlock::colorMultiplier);

    // No Base is given here or for EventTrigger, so the registry is not told of any link from
    // these two to UIBehaviour, unlike the entries after them.
    r.Component<EventSystem>("EventSystem")
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Field("multiClickTime", &EventSystem::multiClickTime);
    r.Component<EventTrigger>("EventTrigger");
    r.Component<GraphicRaycaster>("GraphicRaycaster", Base<UIBehaviour>{});

    // The shared part of Button, Toggle, Slider, Scrollbar and InputField, which name it as their
    // Base and so do not list these four fields again. It has to stay ahead of them.
    r.Component<Selectable>("Selectable", Base<UIBehaviour>{})
        .Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic);
    r.Component<Button>("Button", Base<Selectable>{});
    r.Component<ToggleGroup>("ToggleGroup", Base<UIBehaviour>{}).Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // isOn goes through a getter and setter instead of a member pointer, so writing it runs code;
    // the setter chosen is the WithoutNotify one. The key "group" is bound to the member groupRef,
    // so the two names differ on purpose of lookup: search for groupRef in code and "group" in
    // data.
    r.Component<Toggle>("Toggle", Base<Selectable>{})
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::groupRef)
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
    // Range and rounding are listed before value. In a pass that follows this order, a slider with
    // minValue 0, maxValue 10 and value 7 already has its range when 7 arrives. Keep value last
    // when adding properties.
    r.Component<Slider>("Slider", Base<Selectable>{})
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Property("direction", &Slider::direction, &Slider::SetDirection)
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
    // As with Slider, value comes last, here after numberOfSteps, direction and size, and is
    // written through the WithoutNotify setter.
    r.Component<Scrollbar>("Scrollbar", Base<Selectable>{})
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Property("direction", &Scrollbar::direction, &Scrollbar::SetDirection)
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .Property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify);
    r.Component<ScrollRect>("ScrollRect", Base<UIBehaviour>{})
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    // The two component references and the limits are plain fields and are listed before text,
    // whose setter runs code. Keep text last, so that a pass in this order has the other settings
    // in place when the setter is called.
    r.Component<InputField>("InputField", Base<Selectable>{})
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("lineType", &InputField::lineType)
        .Field("readOnly", &InputField::readOnly)
        .Property("text", &InputField::text, &InputField::SetTextWithoutNotify);
}

}  // namespace kw
