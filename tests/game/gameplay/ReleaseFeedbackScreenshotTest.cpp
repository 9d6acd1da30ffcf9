#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/PlayerSettings.h"
#include "src/gameplay/ReleaseFeedback.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// The notices of a harmful release and of a new title as the player sees them, in English
// and Chinese: the release of a crucian carp at the seaside, then enough to reach 善人.
class ReleaseFeedbackScreenshotTest : public ScreenshotFixture {};

TEST_F(ReleaseFeedbackScreenshotTest, AHarmfulReleaseAndANewTitleAreShown) {
    kw::Screen::SetSize(1080, 1920);
    if (!StartBackend()) GTEST_SKIP() << "no offscreen video";
    ASSERT_NE(Boot(), nullptr);
    RpcData::Account& account = *GameBase::Instance()->Account;
    account.set_first(false);
    Battle::Instance()->UpdateLevel();
    MainUI* ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    Frames(10);
    const ItemCfg* crucian = ConfigManager::GetConfigByID<ItemCfg>("crucian");
    const MapCfg* seaside = ConfigManager::GetConfigByID<MapCfg>("seaside");
    ASSERT_NE(crucian, nullptr);
    ASSERT_NE(seaside, nullptr);
    for (auto [lang, suffix] : {std::pair{RpcData::EN, ""}, std::pair{RpcData::CN, "-zh"}}) {
        PlayerSettings::SetLanguage(lang);
        SetRes(Battle::ResType_merits, 390);
        Battle::Instance()->UpdateLevel();
        ui->ChangeMap("seaside");
        auto* item = account.add_items();
        item->set_id("crucian");
        item->set_num(0);  // taken up by the pointer, as a drag leaves it
        ui->GetBag().DropItem(ui->FlyNode()->position(), *item, 1);
        Frames(20);
        const std::string reason = ReleaseFeedback::HarmReason(*crucian, *seaside, Battle::Instance()->Buffs);
        ASSERT_FALSE(reason.empty());
        ASSERT_TRUE(Shot(std::string("harmful-release") + suffix));
        EXPECT_TRUE(Drew(reason)) << reason;
        Frames(400);  // the notice goes

        // The next title is a release away.
        const LevelCfg* next = Battle::Instance()->NextMerit;
        ASSERT_NE(next, nullptr);
        SetRes(Battle::ResType_merits, next->Merits - 1);
        Battle::Instance()->UpdateLevel();
        ui->GetBag().ShowMeritTip(ui->FlyNode()->position(), 1);
        Frames(20);
        ASSERT_TRUE(Shot(std::string("title-reached") + suffix));
        EXPECT_TRUE(Drew(ReleaseFeedback::TitleText(*next)));
        Frames(400);
    }
}

}  // namespace
}  // namespace kindwater::test
