/*
 * Checks how a tree of canvases and images becomes vertices, draw commands and pointer hits. The
 * tests share one pattern: build a small scene, let BuildDrawList or a raycast lay it out, then
 * compare corners, colours, clips, depths or hits with numbers worked out by hand. They cover rect
 * layout, scaling, canvas sorting, group alpha and flags, masks, and cameras, and end with a check
 * that repeated builds reuse their memory. Depths and vertices are read after a build, because
 * they describe the last one made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::Vec2;

class GraphicsCanvasTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Half the 1080 x 1920 reference in both directions, so a canvas unit is half a pixel
        // whichever side the scaler matches. Most expected numbers below rest on this.
        kw::Screen::SetSize(540, 960);
    }

    static kw::Canvas* MakeCanvas(const std::string& name, int order = 0, bool scaler = true) {
        auto* go = kw::GameObject::Create(name, nullptr, kw::TransformKind::Rect);
        auto* c = go->AddComponent<kw::Canvas>();
        c->sortingOrder = order;
        if (scaler) go->AddComponent<kw::CanvasScaler>();
        return c;
    }

    static kw::Image* MakeImage(const std::string& name, kw::Transform* parent, Vec2 size = {100, 100}) {
        auto* go = kw::GameObject::Create(name, parent, kw::TransformKind::Rect);
        go->transform()->AsRect()->SetSizeDelta(size);
        return go->AddComponent<kw::Image>();
    }

    // Graphics in the order the last build drew them.
    static std::vector<std::string> DrawOrder(const std::vector<kw::Graphic*>& graphics) {
        // Sorts a copy by depth, which a build assigns, so call this after BuildDrawList and pass
        // graphics which that build drew.
        std::vector<kw::Graphic*> sorted = graphics;
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->depth() < b->depth(); });
        std::vector<std::string> names;
        for (auto* g : sorted) names.push_back(g->gameObject()->name());
        return names;
    }

    kw::DrawList list;
};

// The bottom-left and top-right screen corners of the first quad in the list.
std::pair<Vec2, Vec2> QuadCorners(const kw::DrawList& list, size_t quad = 0) {
    // A quad takes six vertices, so quad 1 reads vertices 6 and 8. A list that is too short makes
    // at() throw. Once a rect is rotated, these corners are no longer its lowest and highest
    // points on the screen.
    return {list.vertices.at(quad * 6 + 0).pos, list.vertices.at(quad * 6 + 2).pos};
}

struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 screenMin, screenMax;
};

// A 540 x 960 screen halves the 1080 x 1920 reference canvas.
TEST_F(GraphicsCanvasTest, AnchorsPivotsAndSizesLandOnTheScreen) {
    // In "stretched with margins" the rect is 1080 - 100 = 980 by 1920 - 200 = 1720 units, so 490
    // x 860 pixels about the centre: 25 to 515 and 50 to 910. In "off-centre pivot" the anchor is
    // at x = 540 and a quarter of the 400 units lies left of it: 440 to 840 units, or 220 to 420
    // pixels.
    const AnchorCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {245, 455}, {295, 505}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}, {5, 10}, {105, 60}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {485, 930}, {535, 955}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {25, 50}, {515, 910}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {0, 0}, {0, 885}, {540, 960}},
        {"off-centre pivot", {0.5f, 0}, {0.5f, 0}, {0.25f, 0}, {400, 80}, {0, 100}, {220, 50}, {420, 90}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case an empty scene, since an earlier case's canvas would add its own quad to
        // the list. The framework calls SetUp before the body and TearDown after it, so tearing
        // down first keeps the pairs balanced.
        kwtest::EngineTest::TearDown();
        SetUp();
        kw::Canvas* canvas = MakeCanvas("Canvas");
        kw::Image* img = MakeImage("Img", canvas->transform());
        auto* rt = img->rectTransform();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        kw::UIRenderer::BuildDrawList(list);
        ASSERT_EQ(list.vertices.size(), 6u);
        auto [lo, hi] = QuadCorners(list);
        EXPECT_NEAR(lo.x, c.screenMin.x, 1e-3f);
        EXPECT_NEAR(lo.y, c.screenMin.y, 1e-3f);
        EXPECT_NEAR(hi.x, c.screenMax.x, 1e-3f);
        EXPECT_NEAR(hi.y, c.screenMax.y, 1e-3f);
    }
}

TEST_F(GraphicsCanvasTest, NestedRectsScaleAndRotateWithTheirParents) {
    kw::Canvas* canvas = MakeCanvas("Canvas");
    kw::Image* panel = MakeImage("Panel", canvas->transform(), {400, 400});
    panel->transform()->SetLocalScale({2, 2, 1});
    kw::Image* child = MakeImage("Child", panel->transform(), {50, 50});
    child->rectTransform()->SetAnchorMin({1, 1});
    child->rectTransform()->SetAnchorMax({1, 1});
    child->rectTransform()->SetPivot({1, 1});
    kw::UIRenderer::BuildDrawList(list);
    // The panel is 800 canvas units wide around the centre; its child hangs from its corner.
    auto [lo, hi] = QuadCorners(list, 1);
    // 400 units doubled by the panel and halved by the canvas are 400 pixels, so the panel's
    // corner lies 200 from the centre at 270, 480. The child inherits the factor 2, which makes
    // its 50 units 50 pixels.
    EXPECT_NEAR(hi.x, 270 + 200, 1e-3f);
    EXPECT_NEAR(hi.y, 480 + 200, 1e-3f);
    EXPECT_NEAR(lo.x, 470 - 50, 1e-3f);

    child->transform()->SetLocalEulerAngles({0, 0, 90});
    kw::UIRenderer::BuildDrawList(list);
    // Turned a quarter about its pivot: its bottom-left corner swings to the right of it.
    const Vec2 bl = list.vertices.at(6).pos;
    // Seen from the pivot at 470, 680 the corner was at -50, -50. A counterclockwise quarter turn
    // takes x, y to -y, x, so it ends at 50, -50.
    EXPECT_NEAR(bl.x, 470 + 50, 1e-2f);
    EXPECT_NEAR(bl.y, 680 - 50, 1e-2f);
}

// Match 0 follows the width and 1 the height; between them the logarithms of the two ratios are
// blended. For 2160 x 1920 at 0.5 the ratios are 2 and 1, their base-two logarithms 1 and 0, and
// the scale 2^0.5 = 1.414, where a plain average would give 1.5. A 0 x 0 screen has no usable
// logarithm and must yield 1.
TEST_F(GraphicsCanvasTest, ScalerBlendsWidthAndHeightLogarithmically) {
    struct Case {
        Vec2 screen;
        float match, scale;
    } cases[] = {
        {{1080, 1920}, 0.f, 1.f},   {{540, 960}, 0.f, 0.5f},  {{2160, 1920}, 0.f, 2.f},
        {{2160, 1920}, 1.f, 1.f},   {{2160, 1920}, 0.5f, 1.41421356f},
        {{1080, 960}, 0.5f, 0.70710678f}, {{0, 0}, 0.5f, 1.f},
    };
    auto* go = kw::GameObject::Create("Canvas", nullptr, kw::TransformKind::Rect);
    go->AddComponent<kw::Canvas>();
    auto* scaler = go->AddComponent<kw::CanvasScaler>();
    for (const Case& c : cases) {
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(GraphicsCanvasTest, RootCanvasFollowsTheScreenEachFrame) {
    kw::Canvas* canvas = MakeCanvas("Canvas");
    kw::UIRenderer::BuildDrawList(list);
    auto* rt = canvas->transform()->AsRect();
    // The rect is the screen divided by the scale: 540 / 0.5 by 960 / 0.5.
    EXPECT_EQ(rt->size(), Vec2(1080, 1920));
    EXPECT_FLOAT_EQ(rt->localScale().x, 0.5f);
    kw::Screen::SetSize(1080, 1080);
    // No build follows the resize, so the frame step has to update the canvas by itself. The width
    // now equals the reference, and the scaler's default match follows it, so the scale is 1 and
    // the rect is 1080 x 1080.
    Frames(1);
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 1.f);
    EXPECT_EQ(rt->size(), Vec2(1080, 1080));
    EXPECT_EQ(canvas->transform()->position(), kw::Vec3(540, 540, 0));
}

TEST_F(GraphicsCanvasTest, DrawOrderIsHierarchyOrder) {
    kw::Canvas* canvas = MakeCanvas("Canvas");
    kw::Image* a = MakeImage("A", canvas->transform());
    kw::Image* a1 = MakeImage("A1", a->transform());
    kw::Image* b = MakeImage("B", canvas->transform());
    // A2 is made after B but belongs to A, so drawing in creation order would fail the expectation
    // below.
    kw::Image* a2 = MakeImage("A2", a->transform());
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_EQ(DrawOrder({a, a1, b, a2}), (std::vector<std::string>{"A", "A1", "A2", "B"}));
    b->transform()->SetAsFirstSibling();
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_EQ(DrawOrder({a, a1, b, a2}), (std::vector<std::string>{"B", "A", "A1", "A2"}));
    // Turning off A's object takes A1 and A2 with it, while B goes by its component alone; nothing
    // is left to draw.
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
}

TEST_F(GraphicsCanvasTest, CanvasesSortByOrderAndNestedOnesOverrideOnlyWhenAsked) {
    // Low is made before Root although it sorts above it, and Under comes last although it sorts
    // below, so creation order cannot give the expected result.
    kw::Canvas* low = MakeCanvas("Low", 5);
    kw::Canvas* root = MakeCanvas("Root", 0);
    kw::Image* rootImage = MakeImage("RootImage", root->transform());
    // Nested, overriding: sorts on its own at 10, above Low.
    auto* topGo = kw::GameObject::Create("Top", root->transform(), kw::TransformKind::Rect);
    auto* top = topGo->AddComponent<kw::Canvas>();
    top->overrideSorting = true;
    top->sortingOrder = 10;
    kw::Image* topImage = MakeImage("TopImage", topGo->transform());
    // Nested, not overriding: its own order is ignored and it draws where it stands.
    auto* inlineGo = kw::GameObject::Create("Inline", root->transform(), kw::TransformKind::Rect);
    auto* inl = inlineGo->AddComponent<kw::Canvas>();
    inl->sortingOrder = 100;
    kw::Image* inlineImage = MakeImage("InlineImage", inlineGo->transform());
    kw::Image* rootLast = MakeImage("RootLast", root->transform());
    kw::Image* lowImage = MakeImage("LowImage", low->transform());
    kw::Canvas* under = MakeCanvas("Under", -3);
    kw::Image* underImage = MakeImage("UnderImage", under->transform());

    kw::UIRenderer::BuildDrawList(list);
    EXPECT_EQ(DrawOrder({rootImage, topImage, inlineImage, rootLast, lowImage, underImage}),
              (std::vector<std::string>{"UnderImage", "RootImage", "InlineImage", "RootLast", "LowImage", "TopImage"}));
    // The inline canvas reports the order of the root it draws in, not its own 100.
    EXPECT_EQ(inl->renderOrder(), 0);
    EXPECT_EQ(top->renderOrder(), 10);
    EXPECT_TRUE(root->isRootCanvas());
    EXPECT_FALSE(inl->isRootCanvas());
    EXPECT_EQ(top->rootCanvas(), root);

    // The order of 10 stays set but stops counting, so TopImage falls back to its place in the
    // tree, right after RootImage.
    top->overrideSorting = false;
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_EQ(DrawOrder({rootImage, topImage, inlineImage, rootLast, lowImage, underImage}),
              (std::vector<std::string>{"UnderImage", "RootImage", "TopImage", "InlineImage", "RootLast", "LowImage"}));
}

TEST_F(GraphicsCanvasTest, GroupAlphaMultipliesDownTheTree) {
    kw::Canvas* canvas = MakeCanvas("Canvas");
    kw::Image* outer = MakeImage("Outer", canvas->transform());
    outer->color = {1, 0, 0, 0.8f};
    outer->gameObject()->AddComponent<kw::CanvasGroup>()->alpha = 0.5f;
    kw::Image* inner = MakeImage("Inner", outer->transform());
    inner->gameObject()->AddComponent<kw::CanvasGroup>()->alpha = 0.5f;
    auto* freeGo = kw::GameObject::Create("Free", inner->transform(), kw::TransformKind::Rect);
    auto* freeGroup = freeGo->AddComponent<kw::CanvasGroup>();
    freeGroup->alpha = 0.9f;
    freeGroup->ignoreParentGroups = true;
    kw::Image* free = MakeImage("FreeImage", freeGo->transform());

    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 18u);
    // The image's own 0.8 times its group's 0.5 is 0.4. Inner multiplies both groups, 0.5 x 0.5 =
    // 0.25, and the free group drops what is above it and keeps 0.9. The quads start at vertices
    // 0, 6 and 12, in tree order.
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(list.vertices[0].color.r, 1.f);
    EXPECT_FLOAT_EQ(list.vertices[6].color.a, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[12].color.a, 0.9f);
    EXPECT_FLOAT_EQ(kw::CanvasGroup::EffectiveAlpha(inner->gameObject()), 0.25f);
    EXPECT_FLOAT_EQ(kw::CanvasGroup::EffectiveAlpha(free->gameObject()), 0.9f);

    // A group at zero hides its subtree without leaving empty triangles behind.
    outer->GetComponent<kw::CanvasGroup>()->alpha = 0;
    kw::UIRenderer::BuildDrawList(list);
    // Outer and Inner vanish, but the free image ignores the zero above it and keeps its six
    // vertices.
    EXPECT_EQ(list.vertices.size(), 6u);
}

TEST_F(GraphicsCanvasTest, GroupsGateInteractionAndRaycasts) {
    kw::Canvas* canvas = MakeCanvas("Canvas");
    kw::Image* outer = MakeImage("Outer", canvas->transform());
    auto* group = outer->gameObject()->AddComponent<kw::CanvasGroup>();
    kw::Image* inner = MakeImage("Inner", outer->transform());
    group->interactable = false;
    EXPECT_FALSE(kw::CanvasGroup::IsInteractable(inner->gameObject()));
    EXPECT_TRUE(kw::CanvasGroup::BlocksRaycasts(inner->gameObject()));
    auto* own = inner->gameObject()->AddComponent<kw::CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_TRUE(kw::CanvasGroup::IsInteractable(inner->gameObject()));
    group->blocksRaycasts = false;
    std::vector<kw::GraphicHit> hits;
    // No draw list has been built, so the query has to lay out the tree itself. Outer covers this
    // point too but lets the ray through; Inner's own group ignores that, which leaves it as the
    // one hit.
    kw::UIRenderer::RaycastAll({270, 480}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, inner);
}

TEST_F(GraphicsCanvasTest, MasksClipTheirChildrenToTheirRect) {
    kw::Canvas* canvas = MakeCanvas("Canvas");
    kw::Image* view = MakeImage("View", canvas->transform(), {200, 100});
    auto* mask = view->gameObject()->AddComponent<kw::Mask>();
    kw::Image* content = MakeImage("Content", view->transform(), {400, 400});
    content->color = {0, 1, 0, 1};
    auto* inner = kw::GameObject::Create("Inner", content->transform(), kw::TransformKind::Rect);
    inner->transform()->AsRect()->SetSizeDelta({50, 300});
    inner->AddComponent<kw::RectMask2D>();
    kw::Image* deep = MakeImage("Deep", inner->transform(), {500, 500});
    deep->color = {0, 0, 1, 1};

    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.cmds.size(), 3u);
    EXPECT_FALSE(list.cmds[0].clipped);  // the mask's own graphic
    ASSERT_TRUE(list.cmds[1].clipped);
    // View is 200 x 100 units, so 100 x 50 pixels around 270, 480, with its lower left at 220,
    // 455. Inner is 25 x 150 pixels there; crossed with View it keeps its own width and View's
    // height.
    EXPECT_EQ(list.cmds[1].clip, (kw::Rect{220, 455, 100, 50}));
    ASSERT_TRUE(list.cmds[2].clipped);
    EXPECT_EQ(list.cmds[2].clip, (kw::Rect{257.5f, 455, 25, 50}));  // both masks at once

    // Clipped-away parts take no hits: the content reaches x = 370 but is cut at 320.
    std::vector<kw::GraphicHit> hits;
    kw::UIRenderer::RaycastAll({350, 480}, hits);
    EXPECT_TRUE(hits.empty());
    kw::UIRenderer::RaycastAll({300, 480}, hits);
    // At x = 300 Deep is cut away, as the inner mask ends at 282.5, so Content and View are left.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].graphic, content);

    mask->showMaskGraphic = false;
    kw::UIRenderer::BuildDrawList(list);
    // The first command is now Content's: hiding the mask's graphic drops its quad but not the
    // clipping.
    ASSERT_EQ(list.cmds.size(), 2u);
    EXPECT_TRUE(list.cmds[0].clipped);
    // Hidden, the mask graphic still catches the pointer, as scroll views need.
    kw::UIRenderer::RaycastAll({230, 460}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].graphic, view);
}

TEST_F(GraphicsCanvasTest, PointQueryReturnsNearestFirst) {
    kw::Canvas* main = MakeCanvas("Main", 0);
    kw::Image* back = MakeImage("Back", main->transform(), {400, 400});
    kw::Image* front = MakeImage("Front", main->transform(), {100, 100});
    kw::Image* ghost = MakeImage("Ghost", main->transform(), {100, 100});
    ghost->raycastTarget = false;
    kw::Image* hidden = MakeImage("Hidden", main->transform(), {100, 100});
    hidden->gameObject()->SetActive(false);
    kw::Canvas* popup = MakeCanvas("Popup", 0);  // same order: later canvas draws over
    kw::Image* popupImage = MakeImage("PopupImage", popup->transform(), {50, 50});
    kw::Canvas* below = MakeCanvas("Below", -1);
    kw::Image* belowImage = MakeImage("BelowImage", below->transform(), {50, 50});
    auto* topGo = kw::GameObject::Create("Top", main->transform(), kw::TransformKind::Rect);
    auto* top = topGo->AddComponent<kw::Canvas>();
    top->overrideSorting = true;
    top->sortingOrder = 7;
    kw::Image* topImage = MakeImage("TopImage", topGo->transform(), {20, 20});

    std::vector<kw::GraphicHit> hits;
    kw::UIRenderer::RaycastAll({270, 480}, hits);
    std::vector<kw::Graphic*> got;
    for (auto& h : hits) got.push_back(h.graphic);
    // Order decides first, 7 before 0 before -1; Popup ties with Main and wins as the later
    // canvas. Ghost and Hidden cover the point as well but must be missing.
    EXPECT_EQ(got, (std::vector<kw::Graphic*>{topImage, popupImage, front, back, belowImage}));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].sortingOrder, 7);
    EXPECT_EQ(hits[0].canvas, top);
    EXPECT_EQ(hits[4].sortingOrder, -1);
    // Depth runs on across canvases, so it falls strictly from hit to hit even where the canvas
    // changes.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GT(hits[i - 1].depth, hits[i].depth);
    // The local point is in the graphic's own rect space.
    EXPECT_NEAR(hits[3].localPosition.x, 0, 1e-3f);

    // Back reaches 100 pixels to either side of the centre and Front 25, so 90 to the right finds
    // Back alone. The size of 1 also shows that RaycastAll replaces the hits already in the
    // vector.
    kw::UIRenderer::RaycastAll({270 + 90, 480}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, back);
    kw::UIRenderer::RaycastAll({10, 10}, hits);
    EXPECT_TRUE(hits.empty());

    // Scaled to nothing, the back panel covers no point, not even its own centre.
    back->transform()->SetLocalScale({0, 0, 1});
    kw::UIRenderer::RaycastAll({270 + 90, 480}, hits);
    EXPECT_TRUE(hits.empty());
    kw::UIRenderer::RaycastAll({270, 480}, hits);
    // Other graphics are still hit at the centre, so the check looks for Back instead of an empty
    // list.
    EXPECT_EQ(std::count_if(hits.begin(), hits.end(), [&](auto& h) { return h.graphic == back; }), 0);
}

TEST_F(GraphicsCanvasTest, CameraCanvasConvertsThroughItsCamera) {
    auto* camGo = kw::GameObject::Create("Camera");
    camGo->transform()->SetPosition({100, 50, -10});
    auto* cam = camGo->AddComponent<kw::Camera>();
    cam->orthographicSize = 9.6f;  // 50 pixels per world unit on a 960-high screen
    // orthographicSize is half the visible height, so 960 / (2 x 9.6) = 50.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 50.f);
    // The camera's own x and y land on the centre of the screen, and z is the distance from the
    // camera, here 10. On the way back, 100 pixels right and 100 down are 2 units each, hence 102
    // and 48.
    EXPECT_EQ(cam->WorldToScreenPoint({100, 50, 0}), kw::Vec3(270, 480, 10));
    const kw::Vec3 w = cam->ScreenToWorldPoint({370, 380, 10});
    EXPECT_NEAR(w.x, 102, 1e-4f);
    EXPECT_NEAR(w.y, 48, 1e-4f);

    kw::Canvas* canvas = MakeCanvas("Canvas");
    canvas->renderMode = kw::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 5;
    kw::Image* img = MakeImage("Img", canvas->transform());
    img->rectTransform()->SetAnchoredPosition({200, 0});
    kw::UIRenderer::BuildDrawList(list);
    auto [lo, hi] = QuadCorners(list);
    // 200 canvas units are 100 pixels, so the image is centred on 370, 480 and its left edge is 25
    // short of that.
    EXPECT_NEAR(lo.x, 270 + 75, 1e-2f);
    EXPECT_NEAR(hi.y, 480 + 25, 1e-2f);
    EXPECT_NEAR(canvas->transform()->position().z, -5, 1e-4f);
    // The pivot is the image's centre, so 370, 480 is its local origin, and projecting its world
    // position must lead back to the same x.
    const Vec2 local = canvas->ScreenToLocal(*img->rectTransform(), {370, 480});
    EXPECT_NEAR(local.x, 0, 1e-2f);
    EXPECT_NEAR(local.y, 0, 1e-2f);
    const Vec2 back = canvas->WorldToScreen(img->transform()->position());
    EXPECT_NEAR(back.x, 370, 1e-2f);

    std::vector<kw::GraphicHit> hits;
    kw::UIRenderer::RaycastAll({360, 490}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].camera, cam);
    // Overlays draw over camera canvases whatever their orders.
    kw::Canvas* overlay = MakeCanvas("Overlay", -50);
    MakeImage("Over", overlay->transform())->rectTransform()->SetAnchoredPosition({200, 0});
    // The orders are set against the expected result: sorting by order alone would put img first.
    canvas->sortingOrder = 50;
    kw::UIRenderer::RaycastAll({370, 480}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].graphic, img);
}

TEST_F(GraphicsCanvasTest, PerspectiveCameraProjectsByDistance) {
    auto* cam = kw::GameObject::Create("Camera")->AddComponent<kw::Camera>();
    cam->orthographic = false;
    cam->fieldOfView = 90;  // 480 pixels per unit at distance 1 on a 960-high screen
    // One unit sideways is 480 / 2 = 240 pixels at distance 2, and 480 / 4 = 120 at distance 4.
    const kw::Vec3 near = cam->WorldToScreenPoint({1, 0, 2});
    EXPECT_NEAR(near.x, 270 + 240, 1e-3f);
    EXPECT_NEAR(near.z, 2, 1e-6f);
    EXPECT_NEAR(cam->WorldToScreenPoint({1, 0, 4}).x, 270 + 120, 1e-3f);
    const kw::Vec3 back = cam->ScreenToWorldPoint({510, 480, 2});
    EXPECT_NEAR(back.x, 1, 1e-5f);
    EXPECT_NEAR(back.y, 0, 1e-5f);
    // A camera canvas in front of it still fills the screen.
    kw::Canvas* canvas = MakeCanvas("Canvas");
    canvas->renderMode = kw::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10;
    kw::Image* img = MakeImage("Img", canvas->transform());
    // Stretched over the canvas with no margins, the image shows where the canvas's own edges fall
    // on the screen.
    img->rectTransform()->SetAnchorMin({0, 0});
    img->rectTransform()->SetAnchorMax({1, 1});
    img->rectTransform()->SetSizeDelta({0, 0});
    kw::UIRenderer::BuildDrawList(list);
    auto [lo, hi] = QuadCorners(list);
    EXPECT_NEAR(lo.x, 0, 1e-2f);
    EXPECT_NEAR(hi.y, 960, 1e-2f);
}

TEST_F(GraphicsCanvasTest, OverlayScreenToLocal) {
    kw::Canvas* canvas = MakeCanvas("Canvas");
    kw::Image* img = MakeImage("Img", canvas->transform());
    img->rectTransform()->SetPivot({0, 0});
    kw::UIRenderer::BuildDrawList(list);
    // The pivot at 0, 0 puts the local origin at 270, 480. The point is 10 pixels from it on both
    // axes, and at half a pixel per unit that makes 20 units.
    const Vec2 local = canvas->ScreenToLocal(*img->rectTransform(), {280, 490});
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 20, 1e-3f);
}

TEST_F(GraphicsCanvasTest, WarmBuildsReuseTheirStorage) {
    kw::Canvas* canvas = MakeCanvas("Canvas");
    for (int i = 0; i < 50; ++i) MakeImage("Icon" + std::to_string(i), canvas->transform(), {10, 10});
    kw::UIRenderer::BuildDrawList(list);
    // Kept for comparison and not for reading: had the second build reallocated the vector, this
    // address would be dangling.
    const auto* vertices = list.vertices.data();
    const size_t count = list.vertices.size();
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_EQ(list.vertices.data(), vertices);
    EXPECT_EQ(list.vertices.size(), count);
    // Same texture, same tint, no clip: one command for all of them.
    EXPECT_EQ(list.cmds.size(), 1u);
}

}  // namespace
