/*
 * Renders the buff detail window offscreen with a list of buff slots under it, then checks the
 * picture and the texts that were drawn. The backend has to start before the game boots, and the
 * test is skipped where there is no offscreen video. Two buffs are granted into a group made by
 * hand, the window is set up on the first, and some frames pass before the shot is taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/RectTransform.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/gameplay/BuffInfoUI.h"
#include "src/gameplay/BuffSystem.h"
#include "src/ui/framework/CommonGroup.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// The detail window drawn by the real renderer offscreen, over a booted game.
class BuffInfoScreenshotTest : public ScreenshotFixture {};

TEST_F(BuffInfoScreenshotTest, ShowsNameDescriptionsAndTimeLeft) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);

    BuffInfoUI* info = UIManager::OpenUI<BuffInfoUI>();
    ASSERT_NE(info, nullptr);
    // A buff list below the panel, so one picture shows the slots as well.
    kw::GameObject* node = kw::GameObject::Create("Buffs", nullptr, kw::TransformKind::Rect);
    // Parented to the window's frame, so that the list is laid out and drawn along with the
    // window.
    node->transform()->SetParent(info->Frame(), false);
    if (auto* rect = dynamic_cast<kw::RectTransform*>(node->transform())) {
        rect->SetAnchoredPosition({0, -620});
        rect->SetSizeDelta({340, 300});
    }
    auto* layout = node->AddComponent<kw::VerticalLayoutGroup>();
    layout->spacing = 12;
    // Without forced expansion the slots keep their own size and are not stretched over the 340 by
    // 300 box.
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    CommonGroup group;
    group.Path = "System/Slot/BuffSlot";
    group.Node = node->transform();
    auto buff = BuffSystem::AddBuff(*battle, &group, "merit_blessing");
    ASSERT_NE(buff, nullptr);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, so each part of the time text has a value.
    // It is set before FreshBuff and SetUp, which fill the slot and the window.
    buff->Time = 3725;
    ASSERT_NE(BuffSystem::AddBuff(*battle, &group, "snail_blight"), nullptr);
    BuffSystem::FreshBuff(*battle, group);
    info->SetUp(buff);
    backend->PumpEvents();
    Frames(30);  // past the modal background's fade

    EXPECT_TRUE(Shot("BuffInfoUI"));
    EXPECT_TRUE(std::filesystem::exists(ShotPath("BuffInfoUI")));

    EXPECT_TRUE(Drew(kw::Localization::Translate("Buff.MeritBlessing")));
    EXPECT_TRUE(Drew(kw::Localization::Translate("Buff.MeritBlessing.Desc")));
    EXPECT_TRUE(Drew(kw::Localization::Translate("Buff.MeritBlessing.Desc2")));
    EXPECT_TRUE(Drew(MathG::ToTimeString(3725)));
    EXPECT_TRUE(Drew(kw::Localization::Translate("BuffInfo.TimeLeft"))) << "the fixed label is translated";
    // The window was set up on the other buff, so this name can come from the slot list alone and
    // proves that the list was drawn.
    EXPECT_TRUE(Drew(kw::Localization::Translate("Buff.SnailBlight")));
}

}  // namespace
}  // namespace kindwater::test
