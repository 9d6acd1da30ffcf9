/*
 * Draws the main window offscreen from a prepared account and checks which texts were drawn and
 * which stayed out. The account is filled after boot and before the window opens, a few frames
 * then let it settle, and the shot is taken before the Drew checks look for texts.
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
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// The main window on its map view, drawn by the real renderer offscreen.
class MainUIScreenshotTest : public ScreenshotFixture {};

TEST_F(MainUIScreenshotTest, MapViewWithABagAndBuffs) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    UseTitles("凡人|Title.Mortal|Title.Mortal.Desc|0|5|10000|1\n");
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);

    RpcData::Account& account = *GameBase::Instance()->Account;
    const auto& items = ConfigManager::GetConfigList<ItemCfg>();
    for (size_t i = 0; i < items.size() && i < 5; ++i) {
        RpcData::Item* item = account.add_items();
        item->set_id(items[i]->ID);
        // Five rows give stacks of 2, 6, 10, 14 and 18, so no two cells show the same number.
        item->set_num(static_cast<int32_t>(i * 4 + 2));
    }
    (*account.mutable_buffs())["merit_blessing"] = 3725;
    (*account.mutable_resources())[Battle::ResType_merits] = 120;
    // Merits went straight into the account, so the title has to be worked out again before the
    // window shows it.
    battle->UpdateLevel();
    MainUI* ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    backend->PumpEvents();
    Frames(10);
    ASSERT_TRUE(ui->MapView());
    // Which map opens is not fixed, so the expected title is read from the window itself.
    const std::string title = kw::Localization::Translate(ui->CurrentMap()->Name);

    EXPECT_TRUE(Shot("MainUI"));
    EXPECT_TRUE(Drew(title));
    EXPECT_TRUE(Drew(kw::Localization::Translate("Buff.MeritBlessing")));
    EXPECT_TRUE(Drew(kw::Localization::Translate("Main.Bag")));
    EXPECT_FALSE(Drew(kw::Localization::Translate("Main.ChestHint"))) << "the chest view is hidden";
    EXPECT_FALSE(Drew(kw::Localization::Translate("Main.BuffHint"))) << "a live buff takes the row";
}

}  // namespace
}  // namespace kindwater::test
