/*
 * Opens the map selection window and checks its slots, then picks or dismisses with queued pointer
 * events at fixed screen points. A choice goes on to the main window, so tests that expect a map
 * change open that window first and put it on its chest view; a return to the map view then proves
 * that the choice arrived.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/PointerInput.h"
#include "src/config/ConfigManager.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/MapSelectUI.h"
#include "src/res/AtlasManager.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

class MapSelectUITest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // SlotCentre and the fixed click points below are worked out for this screen size.
        kw::Screen::SetSize(1080, 1920);
    }

    // The main window the choice goes to, on its chest view.
    MainUI* OpenMain() {
        GameBase::Instance()->Account->set_first(false);
        MainUI* main = UIManager::OpenUI<MainUI>();
        Frames(2);
        if (main) main->OnChestBtn();
        return main;
    }

    MapSelectUI* Open() {
        auto* ui = UIManager::OpenUI<MapSelectUI>();
        Frames(2);
        return ui;
    }
    // Move, press and release are queued together at one point and handled within a single frame.
    void Click(kw::Vec2 at) {
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Move, at, {}});
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Down, at, {}});
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Up, at, {}});
        Frames(1);
    }
    // Screen centres (origin bottom-left) of the template's two-column grid.
    static kw::Vec2 SlotCentre(int index) {
        // Integer division gives the row: index 0 is at (315, 1270), 1 at (765, 1270) and 2 at
        // (315, 840).
        const float x = index % 2 == 0 ? 540 - 225 : 540 + 225;
        const float y = 1270 - 430 * static_cast<float>(index / 2);
        return {x, y};
    }
};

TEST_F(MapSelectUITest, EverySlotShowsItsMapInTableOrderAndTheFirstIsNamedForTheGuide) {
    ASSERT_NE(Boot(), nullptr);
    MapSelectUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    const auto& maps = ConfigManager::GetConfigList<MapCfg>();
    ASSERT_FALSE(maps.empty());
    // There may be more slots than maps; only those with a table row are compared.
    ASSERT_GE(ui->Slots.size(), maps.size());
    EXPECT_EQ(ui->Slots[0]->gameObject()->name(), "MapPosSlot1");
    for (size_t i = 0; i < maps.size(); ++i) {
        MapPosSlot* slot = ui->Slots[i].Get();
        ASSERT_NE(slot, nullptr) << i;
        kw::Sprite* icon = AtlasManager::GetSprite(maps[i]->Icon);
        ASSERT_NE(icon, nullptr) << maps[i]->Icon;
        EXPECT_EQ(slot->Icon->sprite(), icon) << maps[i]->ID;
        EXPECT_EQ(slot->Title->text, kw::Localization::Translate(maps[i]->Name)) << maps[i]->ID;
    }
}

TEST_F(MapSelectUITest, PressingASlotChangesTheMapOnceAndClosesTheWindow) {
    ASSERT_NE(Boot(), nullptr);
    const auto& maps = ConfigManager::GetConfigList<MapCfg>();
    ASSERT_GE(maps.size(), 2u);
    // Each round opens a fresh window; the same map twice still asks the main window again,
    // which is what brings the map view back from the chest view.
    MainUI* main = OpenMain();
    ASSERT_NE(main, nullptr);
    for (int index : {1, 1, 0}) {
        // The choice of the round before left the map view on, so the chest view is set again.
        main->OnChestBtn();
        ASSERT_NE(Open(), nullptr);
        Click(SlotCentre(index));
        EXPECT_EQ(main->CurrentMap(), maps[static_cast<size_t>(index)]) << index;
        EXPECT_TRUE(main->MapView()) << index;
        EXPECT_FALSE(UIManager::CheckUI<MapSelectUI>());
    }
}

TEST_F(MapSelectUITest, TheBackgroundClosesWithoutChangingTheMap) {
    ASSERT_NE(Boot(), nullptr);
    MainUI* main = OpenMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(Open(), nullptr);
    // Midway between the columns at 315 and 765 and between the rows at 1270 and 840.
    Click({540, 1055});  // between the slots: the panel keeps the window open
    EXPECT_TRUE(UIManager::CheckUI<MapSelectUI>());
    Click({540, 60});  // below the panel
    EXPECT_FALSE(UIManager::CheckUI<MapSelectUI>());
    // No map had been picked when the window opened, so null shows that neither click chose one.
    EXPECT_EQ(main->CurrentMap(), nullptr);
    EXPECT_TRUE(main->ChestView());
}

TEST_F(MapSelectUITest, WithoutAMainWindowAPressOnlyClosesTheWindow) {
    ASSERT_NE(Boot(), nullptr);
    MapSelectUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    ui->Slots[0]->Btn->onClick.Invoke();
    // No frame runs in between: the window must be gone from UIManager once the press returns.
    EXPECT_FALSE(UIManager::CheckUI<MapSelectUI>());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "无法切换地图"));
}

}  // namespace
}  // namespace kindwater::test
