/*
 * Plays one bag drag through the slot's pointer handlers and saves a picture while the stack hangs
 * over the map and another after it is let go. The account is filled before the main window opens,
 * and the events must come in the order press, hold, begin drag, enter map, release. Besides
 * saving pictures, the test searches what was drawn for the texts a player should see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// A release on the map view, drawn by the real renderer offscreen: the dragged stack over the
// water, then the merits it earned.
class BagScreenshotTest : public ScreenshotFixture {};

TEST_F(BagScreenshotTest, DraggingOntoTheMapAndReleasing) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    UseTitles("凡人|Title.Mortal|Title.Mortal.Desc|0|5|10000|1\n");
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);

    RpcData::Account& account = *GameBase::Instance()->Account;
    account.set_first(false);
    const auto& items = ConfigManager::GetConfigList<ItemCfg>();
    for (size_t i = 0; i < items.size() && i < 4; ++i) {
        RpcData::Item* item = account.add_items();
        item->set_id(items[i]->ID);
        // The stacks hold 8, 11, 14 and 17, so the first has enough for several to be taken during
        // the hold.
        item->set_num(static_cast<int32_t>(i * 3 + 8));
    }
    battle->UpdateLevel();
    MainUI* ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    backend->PumpEvents();
    Frames(10);
    ASSERT_TRUE(ui->MapView());

    kw::PointerEventData e;
    BagSlot* slot = ui->View().Bag->Slots<BagSlot>().at(0);
    auto* trigger = slot->gameObject()->GetComponent<kw::EventTrigger>();
    trigger->OnPointerDown(e);
    Frames(30);  // half a second: a few more taken
    trigger->OnBeginDrag(e);
    // Moving the slot just places it for the picture; the enter event on the map grid is what
    // turns the drag into a drop.
    slot->transform()->SetPosition(ui->View().MapGrid->transform()->position());
    ui->View().MapGrid->gameObject()->GetComponent<kw::EventTrigger>()->OnPointerEnter(e);
    ASSERT_EQ(slot->state, DragState::drop);
    // How many were taken depends on the hold timing, so the label is checked against the slot's
    // own count.
    const int taken = slot->dragNum;
    EXPECT_GT(taken, 1);
    EXPECT_TRUE(Shot("BagDrag"));
    EXPECT_TRUE(Drew(kw::Localization::Translate("Bag.DropTip")));
    EXPECT_TRUE(Drew(slot->itemName + " x" + std::to_string(taken)));

    trigger->OnPointerUp(e);
    Frames(52);  // icons landing, the first tips up
    EXPECT_TRUE(Shot("BagRelease"));
    const auto& texts = backend->lastDrawList().texts;
    const std::string term = kw::Localization::Translate("Merit");
    // The word and the colour tag must meet in one text, so a plain label holding the word does
    // not pass for a tip.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const kw::DrawText& t) { return t.text.find(term) != std::string::npos && t.text.find("color") != std::string::npos; }))
        << "a merit tip is drawn";
}

}  // namespace
}  // namespace kindwater::test
