/*
 * Draws the chest view offscreen while items are still flying and checks the picture and its
 * texts. The account is filled before the main window opens, and events are then added straight to
 * the chest log instead of being bought, so that the rolls are the same on each run. Frames
 * between them decide which icons have landed when the shot is taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "src/gameplay/ChestOpen.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// The chest view after a few rolls, with icons still in the air, drawn offscreen.
class ChestScreenshotTest : public ScreenshotFixture {};

TEST_F(ChestScreenshotTest, ChestViewAfterRolls) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    // A single title at 0 merits, so the current title does not depend on the default table.
    UseTitles("凡人|Title.Mortal|Title.Mortal.Desc|0|5|10000|1\n");
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    RpcData::Account& account = *GameBase::Instance()->Account;
    account.set_first(false);
    RpcData::Item* item = account.add_items();
    item->set_id("loach");
    item->set_num(3);
    (*account.mutable_resources())[Battle::ResType_power] = 6000;
    battle->UpdateLevel();
    MainUI* ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    Frames(2);
    ui->OnChestBtn();

    ui->GetChests().AddEvent("静坐", 0);
    ui->GetChests().AddEvent("收摊", 0);
    ui->GetChests().AddEvent("钓鱼", 1000);
    // Gives the first stack's icons time to land, so that those in the picture belong to the
    // second.
    Frames(90);
    ui->GetChests().AddEvent("小朋友", 600);
    backend->PumpEvents();
    Frames(20);  // the second stack is still flying out of the chest
    ASSERT_TRUE(ui->ChestView());

    EXPECT_TRUE(Shot("ChestView"));
    // This line comes from the last event and the next from the first, so both ends of the log
    // have to be drawn.
    EXPECT_TRUE(Drew(kw::Localization::Translate("Event.Child")));
    EXPECT_TRUE(Drew(kw::Localization::Translate("Event.Stillness")));
    // Confirms that icons were still out when the shot was taken; otherwise the picture would not
    // show the flight.
    EXPECT_TRUE(ui->Busy());
}

}  // namespace
}  // namespace kindwater::test
