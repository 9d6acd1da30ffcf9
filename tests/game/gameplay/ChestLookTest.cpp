/*
 * Checks what chest slots show for the player's title and power. A window is opened on two chests
 * with 0 merits and 5000 power, then the price texts, the lock's title and the price colour are
 * read from the slots. The power is raised at the end to see the colour change.
 */
#include <gtest/gtest.h>

#include "engine/i18n/Localization.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/gameplay/ChestLook.h"
#include "tests/game/gameplay/MainUIFixture.h"

namespace kindwater::test {
namespace {

class ChestLookTest : public MainUIFixture {};

// The fixture's titles: 凡人 level 1, 善人 level 2, 信士 level 3; two chests of its own.
TEST_F(ChestLookTest, ALockedChestNamesItsTitleAndAPriceAboveTheStockReadsDear) {
    // Chest 1 asks for level 1 and is open at 0 merits, while chest 5 asks for level 3 and stays
    // locked.
    UseTables({{"ChestCfg", "1|1|20000|20000|钓鱼\n5|3|1500000|1500000|钓鱼\n"}});
    MainUI* ui = Open([](RpcData::Account& a) {
        a.set_first(false);
        (*a.mutable_resources())[Battle::ResType_merits] = 0;
        (*a.mutable_resources())[Battle::ResType_power] = 5000;
    });
    ASSERT_NE(ui, nullptr);
    const auto slots = ui->View().Chests->Slots<BaseSlot>();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0]->Value->text, MathG::NumToStringBig(20000));
    EXPECT_EQ(slots[1]->Value->text, MathG::NumToStringBig(1500000));
    EXPECT_NE(slots[1]->Value->text, "1500000") << "the header's short form";

    kw::Text* lockTitle = slots[1]->transform()->Find("Lock/LockTitle")->GetComponent<kw::Text>();
    // A search and not an equality, because the lock's text may hold more than the title's name.
    EXPECT_NE(lockTitle->text.find(kw::Localization::Translate("T.2")), std::string::npos) << lockTitle->text;

    kw::Color dear, afford;
    ASSERT_TRUE(kw::Color::FromHex(ChestLook::kDearColor, dear));
    ASSERT_TRUE(kw::Color::FromHex(ChestLook::kAffordColor, afford));
    ASSERT_NE(dear, afford);
    EXPECT_EQ(slots[0]->Value->color.r, dear.r) << "5 000 power does not buy a 20 000 chest";
    // The header refresh follows the stock.
    SetRes(Battle::ResType_power, 20000);
    ui->FreshMainInfo();
    EXPECT_EQ(slots[0]->Value->color.r, afford.r);
}

}  // namespace
}  // namespace kindwater::test
