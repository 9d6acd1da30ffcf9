// The bag's slots as the laid-out main window holds them, in every language: the creature's
// picture fills most of its slot above the name, and a two-digit count stands clear of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Localization.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// A box in world units: x0, y0 the lower left.
struct Box {
    float x0, y0, x1, y1;
};

Box WorldBox(kw::Transform* t) {
    const std::array<kw::Vec3, 4> c = t->AsRect()->GetWorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

class BagSlotLayoutTest : public ScreenshotFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(BagSlotLayoutTest, ThePictureFillsTheSlotAboveItsNameAndTheCountStaysClearOfIt) {
    kw::Screen::SetSize(1080, 1920);
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    UseShippedTables();
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    kw::Localization::SetLanguage(GetParam());
    RpcData::Account& account = *GameBase::Instance()->Account;
    account.set_first(false);
    battle->UpdateLevel();
    const auto& items = ConfigManager::GetConfigList<ItemCfg>();
    for (size_t i = 0; i < items.size() && i < 12; ++i) {
        RpcData::Item* item = account.add_items();
        item->set_id(items[i]->ID);
        item->set_num(99);
    }
    MainUI* ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    ui->ChangeMap(ConfigManager::GetConfigList<MapCfg>().front()->ID);
    backend->PumpEvents();
    Frames(5);
    const auto slots = ui->GetBag().Slots().Slots<BagSlot>();
    ASSERT_FALSE(slots.empty());
    for (BagSlot* slot : slots) {
        SCOPED_TRACE(slot->itemName);
        ASSERT_TRUE(slot->Icon && slot->Name && slot->Num);
        const Box cell = WorldBox(slot->transform()), icon = WorldBox(slot->Icon->transform());
        const float w = cell.x1 - cell.x0, h = cell.y1 - cell.y0;
        const float unit = std::abs(slot->transform()->TransformVector({1, 0, 0}).x);
        EXPECT_GE(icon.x1 - icon.x0, 0.55f * w) << "the picture is too narrow for its slot";
        EXPECT_GE(icon.y1 - icon.y0, 0.65f * h) << "the picture is too short for its slot";
        EXPECT_TRUE(icon.x0 >= cell.x0 && icon.x1 <= cell.x1 && icon.y0 >= cell.y0 && icon.y1 <= cell.y1)
            << "the picture leaves its slot";
        // The name's lines, centred in its box, lie under the picture.
        kw::Text& name = *slot->Name;
        const Box nameBox = WorldBox(name.transform());
        const float nameTop = (nameBox.y0 + nameBox.y1) / 2 + name.preferredHeight() * unit / 2;
        EXPECT_LE(nameTop, icon.y0 + unit) << "\"" << name.text << "\" runs into the picture";
        // The count is right-aligned in its box: its ink starts its width from the right.
        kw::Text& num = *slot->Num;
        ASSERT_EQ(num.text, "99");
        const Box numBox = WorldBox(num.transform());
        EXPECT_GE(numBox.x1 - num.preferredWidth() * unit, icon.x1) << "the count lies over the picture";
        EXPECT_LE(numBox.x1, cell.x1) << "the count leaves its slot";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BagSlotLayoutTest, ::testing::Values("zh-CN", "en", "zh-TW", "ja"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace kindwater::test
