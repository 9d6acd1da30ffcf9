/*
 * Tries the scene behaviours one by one on objects built by hand: a test sets a component's
 * fields, steps frames or calls it directly, then reads back the transform, animator float or
 * shader global it wrote. Expected positions rest on frames of 1/60 s, so a rate times 1/60 gives
 * the share covered per frame. Time scale, shader globals, key handlers and the BulletTimeManager
 * instance are shared by the whole process, so the fixture resets them after a test. The animators
 * point to a controller that the fixture owns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/assets/AnimatorController.h"
#include "engine/data/Registry.h"

#include <nlohmann/json.hpp>
#include "engine/assets/Shader.h"
#include "engine/core/Keyboard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Camera.h"
#include "src/res/EffectHandler.h"
#include "src/scene/AnimEffectTest.h"
#include "src/scene/AnimatorRandomParam.h"
#include "src/scene/BulletTimeManager.h"
#include "src/scene/CamController.h"
#include "src/scene/CameraRoot.h"
#include "src/scene/ETCGesture.h"
#include "src/scene/FakeLight.h"
#include "src/scene/FixedParameter.h"
#include "src/scene/LookAtCam.h"
#include "src/scene/Materials.h"
#include "src/scene/ModelFrame.h"
#include "src/scene/Mover.h"
#include "src/scene/RandomAnimBlend.h"
#include "src/scene/SelfDestroy.h"
#include "tests/support/EngineTest.h"

namespace kindwater {
namespace {

class SceneComponentsTest : public kwtest::EngineTest {
protected:
    // An animator over a one-state controller with the float parameters the components set.
    kw::Animator* MakeAnimator(const char* name) {
        // Built on first use and then shared by the animators of one test.
        if (!controller)
            controller = std::make_unique<kw::AnimatorController>("Test.controller", nlohmann::json::parse(R"({
              "default": "idle",
              "parameters": [{"name": "Idle", "type": "float"}, {"name": "Other", "type": "float"},
                             {"name": "Blend", "type": "float"}, {"name": "Attack", "type": "trigger"},
                             {"name": "Attack_f", "type": "float"}],
              "states": [{"name": "idle"}]})"));
        auto* animator = kw::GameObject::Create(name)->AddComponent<kw::Animator>();
        // A raw pointer is handed over; the fixture keeps ownership and has to outlast the
        // animator's use of it.
        animator->SetController(controller.get());
        return animator;
    }
    std::unique_ptr<kw::AnimatorController> controller;
    // Shared state is reset first, then the base class tears the engine down, and the controller
    // is freed last because animators were given its raw pointer.
    void TearDown() override {
        kw::Shader::ClearGlobals();
        kw::Keyboard::Clear();
        BulletTimeManager::ResetInstance();
        // The bullet time test ends at a scale of 0.25, which would slow down whatever runs next.
        kw::Time::SetTimeScale(1);
        EngineTest::TearDown();
        controller.reset();
    }
    static void ExpectNear(kw::Vec3 a, kw::Vec3 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-3) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3) << what;
    }
};

// The place depends on width divided by height, with the border at 1.5: 1500 x 1000 still gets the
// wide place, while 1024 x 768, about 1.33, and portrait get the other.
TEST_F(SceneComponentsTest, CameraRootPicksItsPlaceByTheScreensShape) {
    struct Case {
        int w, h;
        kw::Vec3 at;
    } cases[] = {
        {1920, 1080, {6.5f, 10.0f, 5.42f}},  // 16:9 landscape
        {1024, 768, {6.7f, 10.6f, 5.42f}},   // 4:3
        {1080, 1920, {6.7f, 10.6f, 5.42f}},  // portrait
        {1500, 1000, {6.5f, 10.0f, 5.42f}},  // exactly 1.5
    };
    for (const Case& c : cases) {
        kw::Screen::SetSize(c.w, c.h);
        kw::GameObject* go = kw::GameObject::Create("Root");
        // Adding the component to an inactive object holds back its enable step until
        // SetActive(true), which is the moment under test.
        go->SetActive(false);
        go->AddComponent<CameraRoot>();
        go->SetActive(true);
        ExpectNear(go->transform()->position(), c.at, "on enable");
    }
}

TEST_F(SceneComponentsTest, CamControllerEasesTowardItsTargetAndKeepsTheLastPlace) {
    kw::GameObject* rig = kw::GameObject::Create("Rig");
    kw::GameObject* camGo = kw::GameObject::Create("Cam", rig->transform());
    camGo->transform()->SetLocalPosition({0, 2, -5});
    auto* cam = camGo->AddComponent<kw::Camera>();
    // Kept inactive until Cam and CamLerp are set, so that enabling the controller finds the
    // camera and can take its offset.
    rig->SetActive(false);
    auto* ctl = rig->AddComponent<CamController>();
    ctl->Cam = cam;
    ctl->CamLerp = 6;  // a tenth of the way per 1/60 s frame
    rig->SetActive(true);
    EXPECT_EQ(CamController::Instance(), ctl);
    ExpectNear(ctl->PosDev, {0, 2, -5}, "the camera's offset in the rig");

    kw::GameObject* target = kw::GameObject::Create("Target");
    target->transform()->SetPosition({10, 0, 0});
    ctl->Target = target->transform();
    // 6 x 1/60 is 0.1, and a tenth of the way from 0 to 10 is 1.
    Frames(1);
    ExpectNear(rig->transform()->position(), {1, 0, 0}, "a tenth of the way");
    kw::GameObject::Destroy(target);
    // Without a live target the controller goes on toward the stored TargetPos. The remaining 9
    // units shrink by a tenth per frame, so after 200 frames the rest is far below the tolerance.
    Frames(200);
    ExpectNear(rig->transform()->position(), {10, 0, 0}, "on toward the last target place");
    // A rate that covers the distance in one frame jumps there.
    ctl->CamLerp = 1000;
    // Set directly, as the target is gone. 1000 / 60 is about 16.7, so the share has to be limited
    // to 1 or the rig would overshoot.
    ctl->TargetPos = {-3, 0, 0};
    Frames(1);
    ExpectNear(rig->transform()->position(), {-3, 0, 0}, "jumped");
}

TEST_F(SceneComponentsTest, ETCGestureSpringsTheCameraBack) {
    kw::GameObject* camGo = kw::GameObject::Create("Cam");
    camGo->transform()->SetPosition({1, 1, 1});
    auto* gesture = camGo->AddComponent<ETCGesture>();
    gesture->Cam = camGo->AddComponent<kw::Camera>();
    // 60 x 1/60 is 1, the full distance.
    gesture->Speed = 60;  // all the way back each frame
    // Gives the gesture a frame at (1, 1, 1), its resting place, before the camera is pushed away.
    Frames(1);
    camGo->transform()->SetPosition({9, 9, 9});
    Frames(1);
    ExpectNear(camGo->transform()->position(), {1, 1, 1}, "back at its resting place");
}

TEST_F(SceneComponentsTest, BulletTimeLastsItsLengthOfGameTime) {
    BulletTimeManager* bt = BulletTimeManager::Instance();
    int ended = 0;
    // The first value is the length in game time, the second the time scale.
    bt->SetBulletTime(2, 0.5f);
    bt->OnBulletEnd = [&] { ++ended; };
    EXPECT_FLOAT_EQ(kw::Time::timeScale(), 0.5f);
    // Real frames of 1/60 s at half speed: 4 s of real time.
    for (int i = 0; i < 239; ++i) bt->OnUpdate(0.5f / 60);
    // 239 steps of 0.5 / 60 add up to about 1.99 s, just short of 2.
    EXPECT_EQ(ended, 0);
    // Step 240 reaches 2 s; two more leave room for float rounding and would also show a second
    // call of the callback.
    for (int i = 0; i < 3; ++i) bt->OnUpdate(0.5f / 60);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(kw::Time::timeScale(), 1);
    bt->OnUpdate(0.1f);
    EXPECT_EQ(ended, 1) << "once";
    bt->SetBulletTime(0, 0.25f);
    bt->OnUpdate(1);
    EXPECT_FLOAT_EQ(kw::Time::timeScale(), 0.25f) << "a length of 0 is never restored";
}

TEST_F(SceneComponentsTest, AnimatorRandomParamDrawsACycleWithoutRepeats) {
    // A fixed seed makes the draws the same on every run.
    kw::Random::InitState(3);
    AnimatorRandomParam three;
    three.ValueMax = 3;
    std::vector<int32_t> first = {three.Next(), three.Next()};
    // The order within a cycle is random, so the two draws are sorted before comparing.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int32_t>{1, 2})) << "the first cycle leaves out 0";
    // Fifty draws cross many cycle borders, where the last value of one cycle could otherwise come
    // again as the first of the next.
    for (int i = 0; i < 50; ++i) {
        const int32_t last = three.curIndex;
        EXPECT_NE(three.Next(), last);
    }
    AnimatorRandomParam two;
    two.ValueMax = 2;
    // With two values, avoiding a repeat leaves strict alternation. It starts at 1 because the
    // current index starts at 0, and the braced list draws from left to right.
    EXPECT_EQ((std::vector<int32_t>{two.Next(), two.Next(), two.Next(), two.Next()}), (std::vector<int32_t>{1, 0, 1, 0}));

    // On a state: sets the animator's float, and never with ValueMax 1 or 0.
    kw::Animator* animator = MakeAnimator("Anim");
    AnimatorRandomParam param;
    param.ValueName = "Idle";
    param.ValueMax = 2;
    param.isDebug = true;
    param.OnStateEnter(*animator, kw::AnimatorStateInfo{});
    // With ValueMax 2 the first draw can only be 1, so this does not depend on the random state
    // left by the draws above.
    EXPECT_FLOAT_EQ(animator->GetFloat("Idle"), 1);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "Idle:1"));
    for (int32_t max : {0, 1}) {
        AnimatorRandomParam none;
        none.ValueName = "Other";
        none.ValueMax = max;
        // 7 is a value neither setting could draw, so any write would be noticed.
        animator->SetFloat("Other", 7);
        for (int i = 0; i < 3; ++i) none.OnStateEnter(*animator, kw::AnimatorStateInfo{});
        EXPECT_FLOAT_EQ(animator->GetFloat("Other"), 7) << max;
    }
}

TEST_F(SceneComponentsTest, SmallBehavioursDoWhatTheySay) {
    // RandomAnimBlend with one blend always picks 0.
    kw::Animator* animator = MakeAnimator("Blend");
    kw::GameObject* a = animator->gameObject();
    // A value other than 0, so that the result proves a write and not a default.
    animator->SetFloat("Blend", 5);
    auto* blend = a->AddComponent<RandomAnimBlend>();
    blend->anim = animator;
    blend->blendCount = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0);

    // SelfDestroy with no life left goes on its first frame.
    kw::Ref<kw::GameObject> doomed(kw::GameObject::Create("Doomed"));
    doomed->AddComponent<SelfDestroy>()->destroyLife = 0;
    Frames(1);
    // The Ref turns false once its object is destroyed.
    EXPECT_FALSE(doomed);

    // A follow mover without a target stays; with one it sits on it.
    kw::GameObject* m = kw::GameObject::Create("Mover");
    m->transform()->SetPosition({1, 2, 3});
    auto* mover = m->AddComponent<Mover>();
    mover->type = moverType::follow;
    Frames(2);
    ExpectNear(m->transform()->position(), {1, 2, 3}, "no target");
    kw::GameObject* t = kw::GameObject::Create("T");
    t->transform()->SetPosition({4, 5, 6});
    mover->target = t->transform();
    Frames(1);
    ExpectNear(m->transform()->position(), {4, 5, 6}, "on the target");

    // A wandering mover pitched 45 degrees: its forward step, read in its own axes, goes up.
    kw::GameObject* w = kw::GameObject::Create("Wanderer");
    // The pitch turns forward into (0, 0.71, 0.71). Applying that as a step in the mover's own
    // axes turns it by 45 degrees again, to (0, 1, 0).
    w->transform()->SetRotation(kw::Quat::Euler(-45, 0, 0));
    auto* wander = w->AddComponent<Mover>();
    // 60 units per second make one unit in a frame of 1/60 s.
    wander->speed = 60;
    Frames(1);
    ExpectNear(w->transform()->position(), {0, 1, 0}, "one unit up in a frame");

    // The materials table answers its names and none for others.
    Materials table;
    table.materials = {{"Gray", kw::AssetRef<kw::Material>("")}};
    // Builds the lookup by name from the list; called by hand because this table sits on no
    // object.
    table.Setup();
    EXPECT_EQ(table.GetMaterial("Dark"), nullptr);
    EXPECT_EQ(table.m_materialDict.count("Gray"), 1u);

    // A model frame's Clear hides the model on show.
    kw::GameObject* frame = kw::GameObject::Create("Frame");
    auto* mf = frame->AddComponent<ModelFrame>();
    // The first call comes before any model is set and has to cope with that.
    mf->Clear();
    mf->ViewModel = kw::GameObject::Create("Model");
    mf->Clear();
    // The model is switched off, not destroyed, so it can still be asked for its state.
    EXPECT_FALSE(mf->ViewModel->activeSelf());

    // The channels are divided by 256, not 255, and the comparison must use the same divisor.
    EXPECT_EQ(FixedParameter::GetPriceColor(true), (kw::Color{233 / 256.f, 221 / 256.f, 176 / 256.f, 1}));
    EXPECT_EQ(FixedParameter::GetPriceColor(false), (kw::Color{1, 0, 0, 1}));
}

TEST_F(SceneComponentsTest, FakeLightWritesTheShadowGlobalsEveryFrame) {
    auto* light = kw::GameObject::Create("Light")->AddComponent<FakeLight>();
    light->shadowHight = 0.25f;
    light->shadowColor = {0, 0, 0, 0.4f};
    light->shadowDir = {0.3f, -1, 0.2f, 0};
    Frames(1);
    EXPECT_FLOAT_EQ(kw::Shader::GetGlobalFloat("_shadowHight"), 0.25f);
    EXPECT_EQ(kw::Shader::GetGlobalColor("_shadowColor"), (kw::Color{0, 0, 0, 0.4f}));
    // Changed after a first frame has run: a component that wrote its values just once would leave
    // 0.25 in place.
    light->shadowHight = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(kw::Shader::GetGlobalFloat("_shadowHight"), 2);
    EXPECT_EQ(kw::Shader::GetGlobalVector("_shadowDir"), (kw::Vec4{0.3f, -1, 0.2f, 0}));
}

TEST_F(SceneComponentsTest, LookAtCamFacesTheCamerasPlane) {
    kw::GameObject* cam = kw::GameObject::Create("Main Camera");
    // The object has the name and tag of a main camera but no Camera component, so its transform
    // is all the board can go by.
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    kw::GameObject* board = kw::GameObject::Create("Board");
    board->transform()->SetPosition({4, 0, 0});
    board->AddComponent<LookAtCam>();
    Frames(1);
    // The nearest point of the camera's right-axis line is (4, 0, -10): straight back.
    const kw::Vec3 forward = board->transform()->rotation() * kw::Vec3{0, 0, 1};
    // Turning to the camera's position instead would give about (-0.37, 0, -0.93), so the offset
    // of 4 tells the two apart.
    ExpectNear(forward, {0, 0, -1}, "facing the camera's plane");
}

TEST_F(SceneComponentsTest, TheEffectPreviewFiresOnM) {
    // Registered before the effect is built, as the preview makes a copy of an object that carries
    // this component.
    kw::Registry::Instance().Component<EffectHandler>("EffectHandler");
    kw::Animator* animator = MakeAnimator("Preview");
    kw::GameObject* go = animator->gameObject();
    kw::GameObject* effect = kw::GameObject::Create("Effect");
    effect->AddComponent<EffectHandler>();
    kw::GameObject* node = kw::GameObject::Create("Node");
    auto* preview = go->AddComponent<AnimEffectTest>();
    preview->animator = animator;
    preview->trigger = "Attack";
    preview->index = 3;
    preview->Effect = effect;
    preview->Node = node->transform();
    // Press tells whether a handler took the key: Space is ignored, M is taken.
    EXPECT_FALSE(kw::Keyboard::Press(kw::Key::Space));
    EXPECT_TRUE(kw::Keyboard::Press(kw::Key::M));
    // The float's name is the trigger's name plus "_f", and it receives the preview's index.
    EXPECT_FLOAT_EQ(animator->GetFloat("Attack_f"), 3);
    // The copy carries the "(Clone)" suffix, so this cannot find the original effect.
    kw::GameObject* made = kw::GameObject::Find("Effect(Clone)");
    ASSERT_TRUE(made);
    auto* handler = made->GetComponent<EffectHandler>();
    EXPECT_FLOAT_EQ(handler->FollowDelay, 0.3f);
    // The copy is tied to the preview's node, not left where the original stands.
    EXPECT_EQ(handler->Target.Get(), node->transform());
}

}  // namespace
}  // namespace kindwater
