/*
 * Describes the UI's drawing and layout types to the Registry: enums first, then the small value
 * structs, then the components from UIBehaviour down through graphics, masks and layout groups. An
 * entry lists only what its own class adds and names its parent through Base, so the order runs
 * from base to derived and should be kept when entries are added. Strings are the names seen in
 * data and may differ from the C++ members they are bound to. The control types in
 * UiControlTypes.cpp are registered on top of these, in the same registry.
 */
#include "engine/ui/UiTypes.h"

#include "engine/data/Registry.h"
#include "engine/ui/AssetSlotTraits.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace kw {
namespace {
// Called before any value or component is registered, so the enum names are in the registry by the
// time fields are listed.
void RegisterEnums(Registry& r) {
    // RenderMode, like ScaleMode and Tint below, is an enum at namespace level and keeps its C++
    // name. Enums nested in a class get a flat name of their own where the bare one would be
    // vague, such as ImageType for Image::Type.
    r.Enum<RenderMode>("RenderMode")
        .Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Value("WorldSpace", RenderMode::WorldSpace);
    r.Enum<ScaleMode>("ScaleMode")
        .Value("ConstantPixelSize", ScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize);
    r.Enum<Tint>("Tint")
        .Value("Default", Tint::Default)
        .Value("Grey", Tint::Grey)
        .Value("Dark", Tint::Dark)
        .Value("Shadow", Tint::Shadow);
    r.Enum<Image::Type>("ImageType")
        .Value("Simple", Image::Type::Simple)
        .Value("Sliced", Image::Type::Sliced)
        .Value("Tiled", Image::Type::Tiled)
        .Value("Filled", Image::Type::Filled);
    r.Enum<Image::FillMethod>("FillMethod")
        .Value("Horizontal", Image::FillMethod::Horizontal)
        .Value("Vertical", Image::FillMethod::Vertical)
        .Value("Radial90", Image::FillMethod::Radial90)
        .Value("Radial180", Image::FillMethod::Radial180)
        .Value("Radial360", Image::FillMethod::Radial360);
    // The names give the row first and the column second, so MiddleLeft is valid and LeftMiddle is
    // not a registered name.
    r.Enum<TextAnchor>("TextAnchor")
        .Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
    r.Enum<FontStyle>("FontStyle")
        .Value("Normal", FontStyle::Normal)
        .Value("Bold", FontStyle::Bold)
        .Value("Italic", FontStyle::Italic)
        .Value("BoldAndItalic", FontStyle::BoldAndItalic);
    // Overflow is also a name in VerticalWrapMode, but the other choice differs: Wrap exists only
    // for the horizontal mode and Truncate only for the vertical one. The two enums cannot share
    // an entry.
    r.Enum<HorizontalWrapMode>("HorizontalWrapMode")
        .Value("Wrap", HorizontalWrapMode::Wrap)
        .Value("Overflow", HorizontalWrapMode::Overflow);
    r.Enum<VerticalWrapMode>("VerticalWrapMode")
        .Value("Truncate", VerticalWrapMode::Truncate)
        .Value("Overflow", VerticalWrapMode::Overflow);
    // Four of TextAnchor's names appear here again for a different type. The middle and centre
    // names do not, so MiddleCenter is a valid TextAnchor but not a valid GridCorner.
    r.Enum<GridLayoutGroup::Corner>("GridCorner")
        .Value("UpperLeft", GridLayoutGroup::Corner::UpperLeft)
        .Value("UpperRight", GridLayoutGroup::Corner::UpperRight)
        .Value("LowerLeft", GridLayoutGroup::Corner::LowerLeft)
        .Value("LowerRight", GridLayoutGroup::Corner::LowerRight);
    r.Enum<GridLayoutGroup::Axis>("GridAxis")
        .Value("Horizontal", GridLayoutGroup::Axis::Horizontal)
        .Value("Vertical", GridLayoutGroup::Axis::Vertical);
    r.Enum<GridLayoutGroup::Constraint>("GridConstraint")
        .Value("Flexible", GridLayoutGroup::Constraint::Flexible)
        .Value("FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount)
        .Value("FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount);
    r.Enum<ContentSizeFitter::FitMode>("FitMode")
        .Value("Unconstrained", ContentSizeFitter::FitMode::Unconstrained)
        .Value("MinSize", ContentSizeFitter::FitMode::MinSize)
        .Value("PreferredSize", ContentSizeFitter::FitMode::PreferredSize);
}
}  // namespace

void RegisterUiTypes(Registry& r) {
    RegisterEnums(r);
    // Rect and RectOffset both hold four members but are not interchangeable: Rect is a position
    // with a size, RectOffset is one amount for each side.
    r.Value<Rect>("Rect")
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
    r.Value<RectOffset>("RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);

    // The root of the component entries below. It has no fields to list, but it must be here
    // first, since the others reach it through Base directly or by way of another entry.
    r.Component<UIBehaviour>("UIBehaviour");
    r.Component<Camera>("Camera", Base<UIBehaviour>{})
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor);
    // sortingOrder is the number stored on this canvas. The order a graphic really draws at can
    // belong to another canvas, which is why GraphicHit reports sortingCanvas apart from canvas.
    r.Component<Canvas>("Canvas", Base<UIBehaviour>{})
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleFactor", &Canvas::scaleFactor);
    // Its scaleFactor is a separate member from Canvas::scaleFactor, even though the key is the
    // same. Data for one component does not set the other.
    r.Component<CanvasScaler>("CanvasScaler", Base<UIBehaviour>{})
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    r.Component<CanvasGroup>("CanvasGroup", Base<UIBehaviour>{})
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    // The fields shared by MeshGraphic, Image, Text and, through Text, TextLabel. A graphic with
    // raycastTarget off is left out of UIRenderer::RaycastAll. The key "material" is bound to the
    // member materialAsset.
    r.Component<Graphic>("Graphic", Base<UIBehaviour>{})
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("tint", &Graphic::tint)
        .Field("material", &Graphic::materialAsset);
    // Adds no fields, so data can set only what Graphic lists. The vertices and triangles are
    // built in code through VertexHelper and are not part of the entry.
    r.Component<MeshGraphic>("MeshGraphic", Base<Graphic>{});
    // The key "sprite" is bound to spriteAsset, following the same pattern as "material" on
    // Graphic.
    r.Component<Image>("Image", Base<Graphic>{})
        .Field("sprite", &Image::spriteAsset)
        // A component's "type" key names the component in documents: the image's type is imageType.
        .Field("imageType", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
    // Lists nine fields on top of Graphic's four. The key "font" is distinct from the "fontAsset"
    // that TextLabel adds below.
    r.Component<Text>("Text", Base<Graphic>{})
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText);
    // Sits three levels below UIBehaviour: with its one field, Text's nine and Graphic's four, the
    // chain lists fourteen in all.
    r.Component<TextLabel>("TextLabel", Base<Text>{}).Field("fontAsset", &TextLabel::fontAsset);
    // Both mask types have UIBehaviour as their Base, not Graphic, so they have no color or
    // raycastTarget of their own in data.
    r.Component<Mask>("Mask", Base<UIBehaviour>{}).Field("showMaskGraphic", &Mask::showMaskGraphic);
    r.Component<RectMask2D>("RectMask2D", Base<UIBehaviour>{});

    r.Component<LayoutElement>("LayoutElement", Base<UIBehaviour>{})
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
    // Holds what the horizontal, vertical and grid groups have in common. Fields meant for all
    // three belong here; fields for only the first two belong in the next entry.
    r.Component<LayoutGroup>("LayoutGroup", Base<UIBehaviour>{})
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    // The step between LayoutGroup and the two one-direction groups. It must come after the first
    // and before the others.
    r.Component<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup", Base<LayoutGroup>{})
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
    // No fields of its own: the chain gives six from HorizontalOrVerticalLayoutGroup and two from
    // LayoutGroup, eight in all. VerticalLayoutGroup has the same eight, so data for the two
    // differs only in the component name.
    r.Component<HorizontalLayoutGroup>("HorizontalLayoutGroup", Base<HorizontalOrVerticalLayoutGroup>{});
    r.Component<VerticalLayoutGroup>("VerticalLayoutGroup", Base<HorizontalOrVerticalLayoutGroup>{});
    // Derives straight from LayoutGroup, so it has padding and childAlignment but none of the
    // childControl or childForceExpand keys. Its spacing is a separate member from the one on the
    // horizontal and vertical groups and has to be listed again.
    r.Component<GridLayoutGroup>("GridLayoutGroup", Base<LayoutGroup>{})
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    // The two axes are separate fields, so one can be fitted while the other stays Unconstrained.
    // It is not a LayoutGroup and so has no padding key.
    r.Component<ContentSizeFitter>("ContentSizeFitter", Base<UIBehaviour>{})
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace kw
