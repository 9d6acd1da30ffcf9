// The effects and looks the main window gets from the template components: grey markets that
// are still locked, a burst over a bought chest, and capped splashes where creatures land.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/config/ConfigManager.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/Bag.h"
#include "src/res/EffectHandler.h"
#include "src/res/EffectManager.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/CommonGroup.h"
#include "src/ui/widgets/ImageExtensions.h"
#include "tests/game/gameplay/MainUIFixture.h"

namespace kindwater::test {
namespace {

// Chest 1 opens at the first title, chest 5 needs the fifth.
constexpr const char* kChests = "1|1|800,1200|1000|钓鱼\n5|5|100,101|20000|钓鱼\n";
// Both chests name this event in their last field, and its own last field is the frog's id in
// kItems.
constexpr const char* kEvents = "钓鱼|30|3|0|Event.Fishing|frog\n";
constexpr const char* kItems = "frog|1|frog|Items/tadpole|Item.Tadpole|Item.Tadpole.Desc|1,1,1,1,1,1|50\n";

class EffectsInPlayTest : public MainUIFixture {
protected:
    void SetUp() override {
        MainUIFixture::SetUp();
        // Effect counts and pools live in a singleton, so it is reset before and after each test
        // to keep one test's effects out of the next one's counts.
        EffectManager::ResetInstance();
        UseTables({{"ChestCfg", kChests}, {"EventCfg", kEvents}, {"ItemCfg", kItems}});
    }
    void TearDown() override {
        EffectManager::ResetInstance();
        ImageExtensions::ResetMaterials();
        MainUIFixture::TearDown();
    }
    // With 0 frogs no item is added at all, rather than a stack of zero.
    MainUI* OpenWithFrogs(int frogs) {
        return Open([frogs](RpcData::Account& a) {
            a.set_first(false);
            if (frogs <= 0) return;
            RpcData::Item* item = a.add_items();
            item->set_id("frog");
            item->set_num(frogs);
        });
    }
    static kw::Image* IconOf(BaseSlot* slot) {
        kw::Transform* icon = slot ? slot->transform()->Find("Icon") : nullptr;
        return icon ? icon->gameObject()->GetComponent<kw::Image>() : nullptr;
    }
    // Counts only handlers below the given transform whose path matches, so effects elsewhere in
    // the scene are left out.
    static int LiveEffects(kw::Transform* under, const std::string& name) {
        int n = 0;
        for (EffectHandler* h : under->gameObject()->GetComponentsInChildren<EffectHandler>())
            if (h->path == name) ++n;
        return n;
    }
};

TEST_F(EffectsInPlayTest, LockedMarketsAreGreyAndABoughtOneBursts) {
    MainUI* ui = OpenWithFrogs(0);
    ASSERT_NE(ui, nullptr);
    ui->OnChestBtn();
    const auto slots = ui->View().Chests->Slots<BaseSlot>();
    // Slots follow the rows of kChests: slot 0 is chest 1, open from the first title, and slot 1
    // is chest 5, still locked.
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_FALSE(ImageExtensions::IsGray(IconOf(slots[0])));
    EXPECT_TRUE(ImageExtensions::IsGray(IconOf(slots[1])));

    // Short of power: refused, no burst. Enough: one burst over the chest's slot.
    SetRes(Battle::ResType_power, 10);
    slots[0]->Btn->onClick.Invoke();
    EXPECT_EQ(LiveEffects(slots[0]->transform(), MainUI::ChestOpenEffect), 0);
    SetRes(Battle::ResType_power, 100000);
    slots[0]->Btn->onClick.Invoke();
    EXPECT_EQ(LiveEffects(slots[0]->transform(), MainUI::ChestOpenEffect), 1);
    // Compared with the count under the slot, this one covers the whole manager: 1 in both means
    // no second burst was started somewhere else.
    EXPECT_EQ(EffectManager::Instance()->Count(MainUI::ChestOpenEffect), 1);
}

TEST_F(EffectsInPlayTest, AReleaseOfHundredsKeepsItsSplashesCapped) {
    MainUI* ui = OpenWithFrogs(200);
    ASSERT_NE(ui, nullptr);
    ui->ChangeMap(ConfigManager::GetConfigList<MapCfg>().front()->ID);
    // Pressed only when the map is not showing yet, so the release happens over the map.
    if (!ui->MapView()) ui->OnMapBtn();
    Frames(2);
    const RpcData::Item* frogs = Bag::FindItemData("frog");
    ASSERT_NE(frogs, nullptr);
    ui->GetBag().DropItem(ui->FlyNode()->position(), *frogs, 200);
    int most = 0, seen = 0;
    for (int i = 0; i < 600; ++i) {
        // Steps one frame at a time, so that a short peak in the number of splashes is not missed.
        Frames(1);
        const int live = LiveEffects(ui->FlyNode(), Bag::SplashEffect);
        most = std::max(most, live);
        // Adds 1 for a frame with at least one live splash, so seen counts frames and not
        // splashes.
        seen += live > 0;
    }
    EXPECT_GT(seen, 0) << "creatures splash as they land";
    // The peak alone would also pass with no splashes at all, which is why seen is checked first.
    EXPECT_LE(most, Bag::SplashEffectCap);
    // Relies on the 600 frames being long enough for the last splash to finish.
    EXPECT_EQ(EffectManager::Instance()->Count(Bag::SplashEffect), 0) << "every splash went back to its pool";
}

}  // namespace
}  // namespace kindwater::test
