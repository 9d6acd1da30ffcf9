/*
 * Checks the conversion of a world point into the local coordinates of a UI rect. The screen size,
 * the manager's canvas and the main camera must be in place first, since the expected numbers
 * depend on them.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "src/ui/framework/UIUtils.h"
#include "tests/game/ui/framework/UIFixture.h"

namespace kindwater::uitest {
namespace {

class UIUtilsTest : public UIFixture {};

TEST_F(UIUtilsTest, AWorldPointLandsUnderTheUIPointThatCoversIt) {
    kw::Screen::SetSize(1080, 1920);
    auto* component = host->GetComponent<HostComponent>();
    component->StartRoutine(ui().Init(component));
    Frames(2);
    // A map camera that sees 19.2 units top to bottom: 100 screen pixels per unit.
    kw::GameObject* camGo = kw::GameObject::Create("MapCamera");
    // The tag is what makes this camera the one kw::Camera::main() returns, which is asserted
    // before use.
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<kw::Camera>();
    cam->orthographicSize = 9.6f;
    Frames(1);
    ASSERT_EQ(kw::Camera::main(), cam);

    auto* canvasRect = ui().m_canvasTrans->AsRect();
    ASSERT_NE(canvasRect, nullptr);
    struct Case {
        kw::Vec3 world;
        kw::Vec2 expected;
    };
    for (const Case& c : {Case{{0, 0, 10}, {0, 0}}, Case{{1, 0, 10}, {100, 0}}, Case{{-2, 3, 10}, {-200, 300}}}) {
        const kw::Vec2 p = UIUtils::TransPointWorldToUI(canvasRect, c.world);
        EXPECT_NEAR(p.x, c.expected.x, 0.5f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(p.y, c.expected.y, 0.5f) << c.world.x << "," << c.world.y;
    }

    kw::GameObject* panel = kw::GameObject::Create("Panel", canvasRect, kw::TransformKind::Rect);
    panel->transform()->AsRect()->SetAnchoredPosition({100, 0});
    // The result is relative to the given rect: world x 1 is 100 on the canvas, and the panel sits
    // at 100, which leaves 0.
    const kw::Vec2 local = UIUtils::TransPointWorldToUI(panel->transform()->AsRect(), {1, 0, 10});
    EXPECT_NEAR(local.x, 0, 0.5f);
    EXPECT_NEAR(local.y, 0, 0.5f);
    // A null rect gives a zero x and must not crash.
    EXPECT_EQ(UIUtils::TransPointWorldToUI(nullptr, {1, 0, 10}).x, 0);
}

}  // namespace
}  // namespace kindwater::uitest
