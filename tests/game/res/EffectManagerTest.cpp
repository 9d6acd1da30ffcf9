/*
 * Drives effects frame by frame through their whole life. PlayEffect and PlayEffectFollow take an
 * object from the pool, its EffectHandler runs down Life or watches the target, and about a second
 * after the end the object goes back. An effect counts against the cap for its name until that
 * return, not just until it stops emitting. Both managers are singletons that the fixture resets
 * around each test, and the pool manager is initialised before the effect manager. The frame
 * counts rest on 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIRenderer.h"
#include "src/res/EffectHandler.h"
#include "src/res/EffectManager.h"
#include "src/res/PoolManager.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

// The shipped effect templates on fresh pools; each test sets the handler's timings itself.
class EffectManagerTest : public kwtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        PoolManager::ResetInstance();
        EffectManager::ResetInstance();
        root = kw::GameObject::Create("Root")->AddComponent<kw::Component>();
        // The host is passed as a parameter because a coroutine copies its parameters into its own
        // frame, while captures would die with this temporary lambda. Each Init is awaited, so the
        // effect manager starts only once the pools are ready; the three frames below let the
        // routine finish.
        root->StartRoutine([](kw::Component* host) -> kw::Routine {
            co_await PoolManager::Instance()->Init(host);
            co_await EffectManager::Instance()->Init(host);
        }(root));
        Frames(3);
        ASSERT_TRUE(EffectManager::Instance()->EffectNode);
    }
    void TearDown() override {
        PoolManager::ResetInstance();
        EffectManager::ResetInstance();
        GameTest::TearDown();
    }
    static EffectManager* em() { return EffectManager::Instance(); }
    static EffectHandler* HandlerOf(kw::GameObject* effect) { return effect ? effect->GetComponent<EffectHandler>() : nullptr; }
    kw::Component* root = nullptr;
};

TEST_F(EffectManagerTest, ACapHoldsUntilAnEffectGoesBackToThePool) {
    kw::GameObject* a = em()->PlayEffect("Splash", {0, 0, 0}, kw::Quat::Identity(), 2);
    kw::GameObject* b = em()->PlayEffect("Splash", {10, 0, 0}, kw::Quat::Identity(), 2);
    ASSERT_TRUE(a && b);
    // Set after the play call, since each use starts by taking the template's values again.
    HandlerOf(a)->Life = 0.1f;
    HandlerOf(b)->Life = 5.f;
    EXPECT_EQ(a->transform()->parent(), em()->EffectNode.Get());
    EXPECT_EQ(HandlerOf(a)->path, "Splash");
    EXPECT_FALSE(em()->PlayEffect("Splash", {0, 0, 0}, kw::Quat::Identity(), 2));
    EXPECT_TRUE(em()->PlayEffect("ChestOpen", {0, 0, 0}, kw::Quat::Identity(), 2)) << "caps count per name";
    // The first ends at 0.1 s and is back in the pool 1 s later.
    Frames(60);
    // 60 frames are 1 s, short of the 0.1 + 1 = 1.1 s at which the first goes back, so both still
    // count. Twenty more make 1.33 s: the first has been returned, and the second, with 5 s of
    // life, has not.
    EXPECT_EQ(em()->Count("Splash"), 2);
    Frames(20);
    EXPECT_EQ(em()->Count("Splash"), 1);
    EXPECT_FALSE(a->activeSelf()) << "idle in the pool";
    kw::GameObject* c = em()->PlayEffect("Splash", {0, 0, 0}, kw::Quat::Identity(), 2);
    EXPECT_EQ(c, a) << "the pooled object is used again";
    EXPECT_FLOAT_EQ(HandlerOf(c)->Life, HandlerOf(c)->CacheLife) << "each use starts from the template's values";
    // A name without a template gives null, whatever the cap.
    EXPECT_FALSE(em()->PlayEffect("Missing", {0, 0, 0}, kw::Quat::Identity(), 2));
}

TEST_F(EffectManagerTest, ALifeEndsTheEffectAndTheClearDelayReturnsIt) {
    kw::GameObject* e = em()->PlayEffect("Splash", {0, 0, 0}, kw::Quat::Identity(), 0);
    ASSERT_TRUE(e);
    EffectHandler* h = HandlerOf(e);
    h->Life = 2;
    auto* particles = e->GetComponent<kw::ParticleSystem>();
    // The running totals are 119 frames or 1.98 s, 121 or 2.02 s, 178 or 2.97 s, and 182 or 3.03
    // s. They fall just before and just after the end of the life at 2 s and the return at 3 s.
    Frames(119);  // just before 2 s
    EXPECT_FLOAT_EQ(h->ClearDelay, 0);
    Frames(2);
    // ClearDelay is set to about one second when the effect ends and then counts down, so it is
    // still above 0.9 a frame or two later.
    EXPECT_GT(h->ClearDelay, 0.9f) << "ended at 2 s";
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_TRUE(e->activeSelf());
    Frames(57);  // 2.97 s
    EXPECT_TRUE(e->activeSelf());
    Frames(4);   // 3.03 s
    EXPECT_FALSE(e->activeSelf()) << "back in the pool at about 3 s";
}

TEST_F(EffectManagerTest, AFollowingEffectEndsWhenItsTargetGoes) {
    kw::GameObject* target = kw::GameObject::Create("Target");
    target->transform()->SetPosition({5, 6, 0});
    kw::GameObject* e = em()->PlayEffectFollow("Sparkle", target->transform(), 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->transform()->parent(), target->transform());
    // Detached again so the target's destruction does not take the effect with it.
    e->transform()->SetParent(em()->EffectNode.Get(), true);
    // No longer a child of the target, the effect moves only if the handler copies the target's
    // position each frame, which the jump to 50, 60 checks.
    HandlerOf(e)->isFollow = true;
    HandlerOf(e)->Target = target->transform();
    target->transform()->SetPosition({50, 60, 0});
    Frames(1);
    EXPECT_EQ(e->transform()->position(), (kw::Vec3{50, 60, 0}));
    kw::GameObject::Destroy(target);
    // Gives the destruction time to take effect and the handler time to notice that its target has
    // gone.
    Frames(2);
    EXPECT_GT(HandlerOf(e)->ClearDelay, 0.9f);
    // With the two frames above this makes 64, just past the one-second delay.
    Frames(62);
    EXPECT_FALSE(e->activeSelf());
    EXPECT_EQ(em()->Count("Sparkle"), 0);
}

TEST_F(EffectManagerTest, ACountedEffectDestroyedWithItsNodeFreesItsCap) {
    kw::GameObject* node = kw::GameObject::Create("Node");
    ASSERT_TRUE(em()->PlayEffectFollow("Sparkle", node->transform(), 1));
    EXPECT_FALSE(em()->PlayEffectFollow("Sparkle", node->transform(), 1));
    // The effect is a child of the node and dies with it, without ever going back to the pool. Its
    // place under the cap must be freed all the same, or no further Sparkle could play.
    kw::GameObject::Destroy(node);
    Frames(1);
    EXPECT_EQ(em()->Count("Sparkle"), 0);
    EXPECT_TRUE(em()->PlayEffectFollow("Sparkle", nullptr, 1)) << "an empty node means EffectNode";
    em()->Clear();
    Frames(1);
    EXPECT_EQ(em()->Count("Sparkle"), 0);
    EXPECT_EQ(em()->EffectNode->childCount(), 0);
}

TEST_F(EffectManagerTest, ADegreeTurnsTheEffectLevelFromTheNodesHeading) {
    kw::GameObject* node = kw::GameObject::Create("Node");
    // Only the turn of 40 about the vertical may survive. The tilts of 30 and 25 must be dropped,
    // which the up vector shows by staying upright.
    node->transform()->SetRotation(kw::Quat::Euler(30, 40, 25));
    kw::GameObject* e = em()->PlayEffect("Splash", node->transform(), 90, 0);
    ASSERT_TRUE(e);
    const kw::Quat r = e->transform()->rotation();
    const kw::Vec3 up = r * kw::Vec3{0, 1, 0}, forward = r * kw::Vec3{0, 0, 1};
    EXPECT_NEAR(up.y, 1, 1e-4) << "level";
    // atan2 of x and z gives the heading in radians and 57.29578 turns it into degrees: 40 from
    // the node plus the 90 asked for make 130.
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * 57.29578f, 130, 1e-2);
    // The first Splash is still out, so this one plays only because a cap of 0 sets no limit.
    kw::GameObject* same = em()->PlayEffect("Splash", node->transform(), 0, 0);
    const kw::Quat n = node->transform()->rotation(), s = same->transform()->rotation();
    // A quaternion and its negative are the same rotation, so the absolute value of their dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(n.x * s.x + n.y * s.y + n.z * s.z + n.w * s.w), 1, 1e-4) << "degree 0 keeps the node's rotation";
}

}  // namespace
}  // namespace kindwater

namespace kindwater {
namespace {

TEST_F(EffectManagerTest, AnEffectPlayedAtAWindowsPlaceIsDrawnThere) {
    // The game's UI: a camera 100 in front of a camera-space canvas, a node on it.
    kw::Screen::SetSize(540, 960);
    kw::GameObject* camGo = kw::GameObject::Create("UICamera");
    camGo->transform()->SetLocalPosition({0, 0, -100});
    auto* cam = camGo->AddComponent<kw::Camera>();
    cam->orthographicSize = 9.6f;
    kw::GameObject* canvasGo = kw::GameObject::Create("Canvas", nullptr, kw::TransformKind::Rect);
    auto* canvas = canvasGo->AddComponent<kw::Canvas>();
    canvas->renderMode = kw::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvasGo->AddComponent<kw::CanvasScaler>();
    kw::GameObject* node = kw::GameObject::Create("Node", canvasGo->transform(), kw::TransformKind::Rect);
    node->transform()->AsRect()->SetAnchoredPosition({200, -300});
    EffectManager::ResetInstance();  // its node is made now, on this camera
    Frames(1);
    kw::GameObject* e = em()->PlayEffect("Splash", node->transform()->position(), kw::Quat::Identity(), 0);
    ASSERT_TRUE(e);
    Frames(2);
    kw::DrawList list;
    kw::UIRenderer::BuildDrawList(list);
    // The expected place goes through the same camera that the canvas uses, so the check holds
    // whatever scale the canvas has been given.
    const kw::Vec3 screen = cam->WorldToScreenPoint(node->transform()->position());
    int near = 0;
    for (const auto& v : list.vertices)
        if (std::fabs(v.pos.x - screen.x) < 60 && std::fabs(v.pos.y - screen.y) < 60) ++near;
    // Counts vertices up to 60 pixels away on either axis. The node has no graphic of its own to
    // add any, and more than 6 is beyond what a single quad of four or six vertices could give.
    EXPECT_GT(near, 6) << "splash drops drawn about the node's place on screen";
}

}  // namespace
}  // namespace kindwater
