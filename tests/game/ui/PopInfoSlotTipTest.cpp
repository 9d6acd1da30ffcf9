/*
 * Checks a number tip: the text and offset it takes in SetUp(), and its link to the camera scale
 * message. The tip is built by hand from bare objects and its methods are called directly, with no
 * pool involved. OnSpawn() has to run before a camera message reaches the tip, and OnRecycle()
 * ends that link.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/ui/framework/SlotTip.h"
#include "tests/support/EngineTest.h"

namespace kindwater {
namespace {

class PopInfoSlotTipTest : public kwtest::EngineTest {
protected:
    void TearDown() override {
        // The message manager is a singleton, so subscriptions left by one case would reach into
        // the next.
        MsgManager::ResetInstance();
        EngineTest::TearDown();
    }
};

TEST_F(PopInfoSlotTipTest, SetUpShowsOnlyPositiveValuesAndScattersTheTip) {
    // A fixed seed makes the random offset the same on each run.
    kw::Random::InitState(7);
    kw::GameObject* parentGo = kw::GameObject::Create("Parent", nullptr, kw::TransformKind::Rect);
    kw::GameObject* go = kw::GameObject::Create("Tip", nullptr, kw::TransformKind::Rect);
    auto* tip = go->AddComponent<SlotTip>();
    tip->Text = kw::GameObject::Create("Text", go->transform(), kw::TransformKind::Rect)->AddComponent<kw::Text>();
    kw::GameObject* target = kw::GameObject::Create("Target");

    const struct {
        int64_t value;
        const char* shown;
    } cases[] = {{0, ""}, {-4, ""}, {12, "12"}};
    for (const auto& c : cases) {
        // The old text gives the empty results a meaning: 0 and -4 must clear the label, not just
        // leave it alone, while 12 prints as "12".
        tip->Text->SetText("stale");
        tip->SetUp(parentGo->transform()->AsRect(), target->transform(), c.value);
        EXPECT_EQ(tip->Text->text, c.shown) << c.value;
        EXPECT_EQ(go->transform()->parent(), parentGo->transform());
        EXPECT_LE(std::abs(tip->FixPos.x), SlotTip::Scatter);
        EXPECT_LE(std::abs(tip->FixPos.y), SlotTip::Scatter);
    }
}

TEST_F(PopInfoSlotTipTest, FollowsTheCameraScaleOnlyWhileSpawned) {
    kw::GameObject* go = kw::GameObject::Create("Tip", nullptr, kw::TransformKind::Rect);
    auto* tip = go->AddComponent<SlotTip>();
    tip->ScaleNode = kw::GameObject::Create("Scale", go->transform(), kw::TransformKind::Rect)->transform();

    tip->OnSpawn();
    EXPECT_FLOAT_EQ(tip->Life, SlotTip::LifeTime);
    MsgManager::Instance()->SendMessage(MsgDefine::CAM_LENGTH_PERC, 1.5f, eInfoType::normal);
    EXPECT_FLOAT_EQ(tip->ScaleNode->localScale().x, 1.5f);

    // Use up some of the life so that recycling has something to restore. Otherwise a reused tip
    // would start with 0.2 left.
    tip->Life = 0.2f;
    tip->OnRecycle();
    EXPECT_FLOAT_EQ(tip->Life, SlotTip::LifeTime);
    MsgManager::Instance()->SendMessage(MsgDefine::CAM_LENGTH_PERC, 0.5f, eInfoType::normal);
    // The scale stays at 1.5 although 0.5 was sent, so the recycled tip no longer listens.
    EXPECT_FLOAT_EQ(tip->ScaleNode->localScale().x, 1.5f);
}

}  // namespace
}  // namespace kindwater
