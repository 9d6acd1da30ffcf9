/*
 * Describes the widget and framework components to the registry, tying each type and its settable
 * members to string names. Field names are spelled exactly as the C++ members, and templates refer
 * to those strings, so renaming one here breaks the data that uses it. A member without a Field
 * line cannot be set by name and has to be found or assigned at run time. Enums are registered
 * ahead of the component they are nested in, and LongTouchButton ahead of the type that names it
 * as base.
 */
#include "src/ui/widgets/WidgetTypes.h"

#include "engine/data/Registry.h"
#include "engine/ui/MeshGraphic.h"
#include "src/ui/framework/BaseEventtrigger.h"
#include "src/ui/framework/BaseGridHandler.h"
#include "src/ui/framework/EventPasser.h"
#include "src/ui/framework/EventThroughView.h"
#include "src/ui/framework/FloatInfo.h"
#include "src/ui/framework/PopInfoUI.h"
#include "src/ui/framework/PopInfoUIItem.h"
#include "src/ui/framework/SlotTip.h"
#include "src/ui/widgets/DragSlider.h"
#include "src/ui/widgets/GroupIndexList.h"
#include "src/ui/widgets/InfiniteItem.h"
#include "src/ui/widgets/InfiniteView.h"
#include "src/ui/widgets/ModelRotationView.h"
#include "src/ui/widgets/ProgressBar.h"
#include "src/ui/widgets/RadarView.h"
#include "src/ui/widgets/StarList.h"
#include "src/ui/widgets/TextSizeFitter.h"
#include "src/ui/widgets/TextVerticalSizeFitter.h"
#include "src/ui/widgets/UIArrow.h"
#include "src/ui/widgets/LongTouchButton.h"
#include "src/ui/widgets/LongTouchOrClickButton.h"
#include "src/ui/widgets/ScrollSlider.h"
#include "src/ui/widgets/SliderButton.h"
#include "src/ui/widgets/UIButtonEffect.h"
#include "src/ui/widgets/UIToggleEffect.h"
#include "src/ui/widgets/UIToggleView.h"

namespace kindwater {

void RegisterWidgetTypes(kw::Registry& r) {
    // The two press effects have no fields: scale and duration are compile-time constants, and
    // Awake looks up the button or toggle on the same object.
    r.Component<UIButtonEffect>("UIButtonEffect");
    r.Component<UIToggleEffect>("UIToggleEffect");
    // m_toggle is left out because Awake fetches it from the same object and would overwrite a
    // value set here.
    r.Component<UIToggleView>("UIToggleView").Field("NoCheck", &UIToggleView::NoCheck);
    // m_isOn gives the initial state, but setting the field does not go through IsOn(bool), and
    // Awake does not place the knob either. A template that sets it must also lay out the knob and
    // closeImg to match.
    r.Component<SliderButton>("SliderButton")
        .Field("handler", &SliderButton::handler)
        .Field("closeImg", &SliderButton::closeImg)
        .Field("leftPos", &SliderButton::leftPos)
        .Field("rightPos", &SliderButton::rightPos)
        .Field("m_isOn", &SliderButton::m_isOn);
    r.Component<LongTouchButton>("LongTouchButton").Field("longTouchTime", &LongTouchButton::longTouchTime);
    // longTouchTime is listed once, on the base named here.
    r.Component<LongTouchOrClickButton>("LongTouchOrClickButton", kw::Base<LongTouchButton>{});
    r.Component<DragSlider>("DragSlider")
        .Field("Slider", &DragSlider::Slider)
        .Field("Min", &DragSlider::Min)
        .Field("Max", &DragSlider::Max)
        .Field("Current", &DragSlider::Current)
        .Field("Confirm", &DragSlider::Confirm);
    // The enum is nested in its class, so its registered name joins both; plain "Type" would not
    // tell whose it is. InfiniteViewArrangement below is formed the same way.
    r.Enum<ScrollSlider::Type>("ScrollSliderType")
        .Value("TopToDown", ScrollSlider::Type::TopToDown)
        .Value("DownToTop", ScrollSlider::Type::DownToTop)
        .Value("LeftToRight", ScrollSlider::Type::LeftToRight)
        .Value("RightToLeft", ScrollSlider::Type::RightToLeft);
    // Start only adds the listeners; ChooseType reaches the two controls through OnValidate.
    r.Component<ScrollSlider>("ScrollSlider")
        .Field("scrollbar", &ScrollSlider::scrollbar)
        .Field("slider", &ScrollSlider::slider)
        .Field("ChooseType", &ScrollSlider::ChooseType);
    r.Enum<InfiniteView::Arrangement>("InfiniteViewArrangement")
        .Value("Horizontal", InfiniteView::Arrangement::Horizontal)
        .Value("Vertical", InfiniteView::Arrangement::Vertical);
    r.Component<InfiniteView>("InfiniteView")
        .Field("arrangement", &InfiniteView::arrangement)
        .Field("maxPerLine", &InfiniteView::maxPerLine)
        .Field("cellWidth", &InfiniteView::cellWidth)
        .Field("cellHeight", &InfiniteView::cellHeight)
        .Field("cellWidthSpace", &InfiniteView::cellWidthSpace)
        .Field("cellHeightSpace", &InfiniteView::cellHeightSpace)
        .Field("viewCount", &InfiniteView::viewCount)
        .Field("minViewCount", &InfiniteView::minViewCount)
        .Field("keepWholeLine", &InfiniteView::keepWholeLine)
        .Field("leftOffset", &InfiniteView::leftOffset)
        .Field("rightOffset", &InfiniteView::rightOffset)
        .Field("topOffset", &InfiniteView::topOffset)
        .Field("bottomOffset", &InfiniteView::bottomOffset)
        .Field("scrollRect", &InfiniteView::scrollRect)
        .Field("content", &InfiniteView::content)
        .Field("goItemPrefab", &InfiniteView::goItemPrefab);
    r.Component<InfiniteItem>("InfiniteItem").Field("index", &InfiniteItem::index);
    r.Component<GroupIndexList>("GroupIndexList").Field("objs", &GroupIndexList::objs);
    // Only the size limits are settings. The label, the rect and the last fitted size and text are
    // working state that the component fills in itself.
    r.Component<TextSizeFitter>("TextSizeFitter")
        .Field("maxSize", &TextSizeFitter::maxSize)
        .Field("minSize", &TextSizeFitter::minSize);
    // Start finds the label and the rect, and onResize is a std::function, which code has to
    // assign.
    r.Component<TextVerticalSizeFitter>("TextVerticalSizeFitter");
    r.Component<ProgressBar>("ProgressBar")
        .Field("fillRect", &ProgressBar::fillRect)
        .Field("bar", &ProgressBar::bar)
        .Field("valueTxt", &ProgressBar::valueTxt);
    // Every public data member of RadarView is listed, so a new one needs its own Field line
    // before a template can set it.
    r.Component<RadarView>("RadarView", kw::Base<kw::MeshGraphic>{})
        .Field("isFill", &RadarView::isFill)
        .Field("fillPercent", &RadarView::fillPercent)
        .Field("values", &RadarView::values)
        .Field("angleOffset", &RadarView::angleOffset)
        .Field("useStateLine", &RadarView::useStateLine)
        .Field("lineColor", &RadarView::lineColor)
        .Field("lineWidth", &RadarView::lineWidth)
        .Field("lineLength", &RadarView::lineLength);
    // Awake rebuilds the star list from the children, and the icon names and the maximum are
    // constants, which leaves nothing to set.
    r.Component<StarList>("StarList");
    // The end points are not fields because writing m_end directly would neither stretch nor turn
    // the arrow; that work is done in End(value).
    r.Component<UIArrow>("UIArrow");
    r.Component<ModelRotationView>("ModelRotationView").Field("m_model", &ModelRotationView::m_model);
    r.Component<EventPasser>("EventPasser");
    r.Component<EventThroughView>("EventThroughView").Field("Active", &EventThroughView::Active);
    r.Component<BaseGridHandler>("BaseGridHandler");
    r.Component<BaseEventtrigger>("BaseEventtrigger");
    // PopInfoUI and FloatInfo name UIBase as their base, while PopInfoUIItem and SlotTip are
    // registered without one.
    r.Component<PopInfoUI>("PopInfoUI", kw::Base<UIBase>{})
        .Field("Node", &PopInfoUI::Node)
        .Field("Delay", &PopInfoUI::Delay)
        .Field("Bg", &PopInfoUI::Bg);
    r.Component<PopInfoUIItem>("PopInfoUIItem")
        .Field("Delay", &PopInfoUIItem::Delay)
        .Field("Icon", &PopInfoUIItem::Icon)
        .Field("Str", &PopInfoUIItem::Str);
    r.Component<FloatInfo>("FloatInfo", kw::Base<UIBase>{}).Field("NodeFix", &FloatInfo::NodeFix).Field("Node", &FloatInfo::Node);
    r.Component<SlotTip>("SlotTip")
        .Field("Text", &SlotTip::Text)
        .Field("Img", &SlotTip::Img)
        .Field("ScaleNode", &SlotTip::ScaleNode);
}

}  // namespace kindwater
