#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kwtest {
namespace {

using kw::Vec2;

// The event system's raycast shares the drawing pass's walk but tests rects first, for speed;
// it must agree with the drawing pass's point query on every rule: sorting, drawing order,
// groups, masks, layout.
class RaycastMatchesDrawingTest : public UiEventsTest {};

TEST_F(RaycastMatchesDrawingTest, SameHitsInTheSameOrderEverywhere) {
    kw::GameObject* popup = MakeCanvas("popup", 3);
    kw::GameObject* under = MakeCanvas("under", -2);

    // Stretched, pivoted and anchored rects inside rects.
    kw::GameObject* panel = Box("panel", canvasGo, {-100, 50}, {600, 500});
    auto* prt = panel->transform()->AsRect();
    prt->SetPivot({0, 1});
    kw::GameObject* strip = Box("strip", panel, {10, -20}, {-40, 80});
    auto* srt = strip->transform()->AsRect();
    srt->SetAnchorMin({0, 1});
    srt->SetAnchorMax({1, 1});
    srt->SetPivot({0.5f, 1});
    for (int i = 0; i < 5; ++i) Box("cell" + std::to_string(i), strip, {-200.f + 100.f * i, -40}, {90, 70});

    // Rotation and scale, and a plain transform in the chain.
    kw::GameObject* turned = Box("turned", canvasGo, {250, -250}, {200, 100});
    turned->transform()->SetLocalEulerAngles({0, 0, 30});
    turned->transform()->SetLocalScale({1.5f, 0.8f, 1});
    kw::GameObject* plain = kw::GameObject::Create("plain", turned->transform());
    plain->transform()->SetLocalPosition({40, 10, 0});
    Box("deep", plain, {0, 0}, {60, 60});

    // Groups: one that lets raycasts through, one inside that ignores it.
    kw::GameObject* ghost = Box("ghost", canvasGo, {0, 0}, {800, 800});
    ghost->AddComponent<kw::CanvasGroup>()->blocksRaycasts = false;
    kw::GameObject* back = Node("back", ghost);
    back->AddComponent<kw::CanvasGroup>()->ignoreParentGroups = true;
    Box("backIn", back, {-300, -300}, {150, 150});
    Box("ghostIn", ghost, {300, 300}, {150, 150});

    // Masks clip children to their rect.
    kw::GameObject* mask = Box("mask", canvasGo, {-300, -300}, {200, 200});
    mask->AddComponent<kw::Mask>();
    Box("clipped", mask, {90, 90}, {200, 200});
    kw::GameObject* rectMask = Node("rectMask", popup);
    rectMask->transform()->AsRect()->SetSizeDelta({300, 300});
    rectMask->AddComponent<kw::RectMask2D>();
    Box("inRectMask", rectMask, {120, 0}, {200, 100});

    // Nested canvases: one sorting on its own, one drawing inline.
    kw::GameObject* own = MakeCanvas("own", 7, panel->transform());
    Box("ownIn", own, {200, -200}, {100, 100});
    kw::GameObject* inline_ = kw::GameObject::Create("inline", panel->transform(), kw::TransformKind::Rect);
    inline_->AddComponent<kw::Canvas>();
    Box("inlineIn", inline_, {150, -150}, {120, 120});

    // Non-targets, inactive objects and several graphics on one object.
    Box("noTarget", popup, {0, 0}, {500, 500})->GetComponent<kw::Image>()->raycastTarget = false;
    Box("inactive", popup, {0, 0}, {500, 500})->SetActive(false);
    kw::GameObject* label = Box("label", under, {0, 0}, {900, 900});
    label->AddComponent<kw::Text>()->raycastTarget = true;

    // Scaled to nothing, flat and turned: no hits at all.
    kw::GameObject* shrunk = Box("shrunk", popup, {0, 0}, {400, 400});
    shrunk->transform()->SetLocalScale({0, 0, 1});
    kw::GameObject* shrunkTurned = Box("shrunkTurned", popup, {0, 0}, {400, 400});
    shrunkTurned->transform()->SetLocalEulerAngles({0, 0, 45});
    shrunkTurned->transform()->SetLocalScale({0, 1, 1});

    // A canvas in front of a camera draws under the overlays whatever its order.
    auto* camGo = kw::GameObject::Create("camera");
    camGo->transform()->SetPosition({100, 50, -10});
    auto* cam = camGo->AddComponent<kw::Camera>();
    cam->orthographicSize = 10;
    kw::GameObject* world = MakeCanvas("world", 40);
    auto* worldCanvas = world->GetComponent<kw::Canvas>();
    worldCanvas->renderMode = kw::RenderMode::ScreenSpaceCamera;
    worldCanvas->worldCamera = cam;
    worldCanvas->planeDistance = 5;
    Box("worldA", world, {100, 100}, {300, 300});
    kw::GameObject* worldTurned = Box("worldB", world, {-250, 150}, {200, 120});
    worldTurned->transform()->SetLocalEulerAngles({0, 0, -20});

    int compared = 0;
    std::set<std::string> seen;
    for (float y = -480; y <= 480; y += 40)
        for (float x = -480; x <= 480; x += 40) {
            const Vec2 p = At({x, y});
            std::vector<kw::GraphicHit> expected;
            kw::UIRenderer::RaycastAll(p, expected);
            std::vector<kw::RaycastResult> got;
            kw::Raycaster::RaycastAll(p, got);
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
            ASSERT_EQ(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i) {
                seen.insert(got[i].gameObject->name());
                EXPECT_EQ(got[i].graphic.Get(), expected[i].graphic) << got[i].gameObject->name();
                EXPECT_EQ(got[i].sortingOrder, expected[i].sortingOrder);
                EXPECT_EQ(got[i].depth, expected[i].depth);
            }
            compared += static_cast<int>(got.size());
        }
    EXPECT_GT(compared, 500);
    // Every rule above was met at some point of the grid.
    for (const char* name : {"cell0", "cell4", "deep", "backIn", "clipped", "inRectMask", "ownIn", "inlineIn", "label",
                             "worldA", "worldB", "turned"})
        EXPECT_TRUE(seen.count(name)) << name;
    EXPECT_FALSE(seen.count("shrunk") || seen.count("shrunkTurned"));
}

}  // namespace
}  // namespace kwtest
