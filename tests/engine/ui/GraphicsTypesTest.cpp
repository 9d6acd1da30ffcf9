/*
 * Checks that UI components survive being described as data and being copied. The fixture fills a
 * registry with the core and UI types, which template loading and cloning both receive. The first
 * test loads a window from JSON, instantiates it, reads the fields back and then draws it, so
 * parsed values are also seen to take effect. The second clones a live image whose sprite and
 * material were set by code, and checks what the copy shares with its source.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Screen.h"
#include "engine/data/Instantiate.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineTest.h"

namespace {

class GraphicsTypesTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both registrations come before any test body, since the JSON names component types such
        // as Canvas and Image that are looked up through this registry.
        kw::RegisterCoreTypes(registry);
        kw::RegisterUiTypes(registry);
        // The same size as the referenceResolution of the window's CanvasScaler.
        kw::Screen::SetSize(1080, 1920);
    }
    kw::Registry registry;
};

TEST_F(GraphicsTypesTest, TemplatesHoldTheUiComponentsAndTheirFields) {
    auto t = kw::Template::FromText(R"({"name": "Window", "rect": true, "components": [
            {"type": "Canvas", "sortingOrder": 3, "renderMode": "ScreenSpaceOverlay"},
            {"type": "CanvasScaler", "matchWidthOrHeight": 1, "referenceResolution": [1080, 1920]},
            {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
        "children": [
            {"name": "Bar", "rect": true, "transform": {"sizeDelta": [200, 40]}, "components": [
                {"type": "Image", "imageType": "Filled", "color": [1, 0, 0, 1], "fillAmount": 0.25, "fillMethod": "Horizontal",
                 "fillOrigin": 1, "tint": "Dark", "raycastTarget": false},
                {"type": "Mask", "showMaskGraphic": false}]},
            {"name": "Title", "tag": "CustomFont", "rect": true, "components": [
                {"type": "TextLabel", "text": "<color=#FFAA00>Hi</color>", "fontSize": 48, "alignment": "MiddleCenter",
                 "fontStyle": "Bold", "horizontalOverflow": "Overflow", "fontAsset": "Fonts/Headline"}]},
            {"name": "Grid", "rect": true, "components": [
                {"type": "GridLayoutGroup", "cellSize": [90, 90], "padding": {"left": 4, "top": 6},
                 "constraint": "FixedColumnCount", "constraintCount": 5}]},
            {"name": "Eye", "components": [{"type": "Camera", "orthographicSize": 12, "rect": {"x": 0.5, "width": 0.5}}]}
        ]})",
                                    "window.json", registry);
    // Each logged message becomes a failure of its own, so a template that does not load reports
    // why. ADD_FAILURE carries on; FAIL then leaves the test before the null template is used.
    if (!t) {
        for (const auto& e : log().entries()) ADD_FAILURE() << e.message;
        FAIL() << "the template did not load";
    }
    kw::GameObject* w = t->Instantiate();
    auto* canvas = w->GetComponent<kw::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_FLOAT_EQ(w->GetComponent<kw::CanvasScaler>()->matchWidthOrHeight, 1.f);
    EXPECT_FALSE(w->GetComponent<kw::CanvasGroup>()->blocksRaycasts);

    auto* bar = w->transform()->Find("Bar")->GetComponent<kw::Image>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->type, kw::Image::Type::Filled);
    EXPECT_EQ(bar->fillMethod, kw::Image::FillMethod::Horizontal);
    EXPECT_EQ(bar->fillOrigin, 1);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    // The JSON gives the image no material, so the effective tint is the one from its own field.
    EXPECT_EQ(bar->EffectiveTint(), kw::Tint::Dark);
    EXPECT_FALSE(bar->raycastTarget);
    EXPECT_FALSE(bar->GetComponent<kw::Mask>()->showMaskGraphic);

    auto* title = w->transform()->Find("Title")->GetComponent<kw::TextLabel>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->gameObject()->CompareTag("CustomFont"));
    // The JSON key is fontAsset, but the value is read back through the label's style.
    EXPECT_EQ(title->style().font, "Fonts/Headline");
    EXPECT_EQ(title->alignment, kw::TextAnchor::MiddleCenter);
    EXPECT_EQ(title->fontStyle, kw::FontStyle::Bold);
    EXPECT_EQ(title->horizontalOverflow, kw::HorizontalWrapMode::Overflow);
    // Read as a Text too: the game looks labels up by their base.
    EXPECT_EQ(w->transform()->Find("Title")->GetComponent<kw::Text>(), title);

    auto* grid = w->transform()->Find("Grid")->GetComponent<kw::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // RectOffset lists left first and top third, so {4, 0, 6, 0} is the left 4 and top 6 of the
    // JSON, with the sides left out staying 0.
    EXPECT_EQ(grid->padding, (kw::RectOffset{4, 0, 6, 0}));
    EXPECT_EQ(grid->constraint, kw::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->cellSize, kw::Vec2(90, 90));

    auto* cam = w->transform()->Find("Eye")->GetComponent<kw::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->rect, (kw::Rect{0.5f, 0, 0.5f, 1}));  // fields left out keep their defaults
    EXPECT_FLOAT_EQ(cam->orthographicSize, 12);

    kw::DrawList list;
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.cmds.size(), 1u);  // the mask hides its bar; the label draws
    // The markup arrives in the draw list as written, with its tags still in place.
    EXPECT_EQ(list.texts.at(0).text, "<color=#FFAA00>Hi</color>");
    // The label sets no colour of its own, so the half alpha comes from the CanvasGroup on the
    // window, its parent.
    EXPECT_FLOAT_EQ(list.texts.at(0).color.a, 0.5f);
}

// An atlas sprite has no path; a clone of a live image still shows it.
TEST_F(GraphicsTypesTest, ClonesKeepSpritesAndMaterialsGivenByCode) {
    kw::Texture atlas("atlas", "");
    kw::Sprite* icon = atlas.AddSprite("coin", {0, 0, 8, 8});
    kw::Material grey("Gray", "UI/Gray");
    auto* go = kw::GameObject::Create("Icon", nullptr, kw::TransformKind::Rect);
    auto* image = go->AddComponent<kw::Image>();
    image->SetSprite(icon);
    image->SetMaterial(&grey);
    image->fillAmount = 0.5f;
    kw::GameObject* copy = kw::Instantiate(go, nullptr, registry);
    auto* copied = copy->GetComponent<kw::Image>();
    ASSERT_NE(copied, nullptr);
    // Comparing pointers shows that the clone refers to the same sprite and material rather than
    // to duplicates.
    EXPECT_EQ(copied->sprite(), icon);
    EXPECT_EQ(copied->material(), &grey);
    // The material is spelled with "Gray", and it must still resolve to Tint::Grey.
    EXPECT_EQ(copied->EffectiveTint(), kw::Tint::Grey);
    EXPECT_FLOAT_EQ(copied->fillAmount, 0.5f);
    // Clearing the copy's material drops its tint to Default, and the source must keep its own, so
    // the two images hold separate references.
    copied->SetMaterial(nullptr);
    EXPECT_EQ(copied->EffectiveTint(), kw::Tint::Default);
    EXPECT_EQ(image->material(), &grey);
}

}  // namespace
