// Good and harmful buffs are told apart: their slots look different, and the log announces a
// buff with a neutral word, in the colour of what the buff does.
#include <gtest/gtest.h>

#include <string>

#include "engine/i18n/Localization.h"
#include "src/config/BuffCfg.h"
#include "src/gameplay/BuffSlot.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

// The sign of the last number tells good from harmful: 50 is good and -30 harmful, and the 1 and
// -1 rows do the same for a buff bound to a species or a map.
constexpr const char* kBuffs =
    "more|B.M|B.M.D|B.M.D2|0|60||50\n"
    "less|B.L|B.L.D|B.L.D2|0|60||-30\n"
    "carp_good|B.C|B.C.D|B.C.D2|1|60|carp|1\n"
    "carp_bad|B.Cb|B.Cb.D|B.Cb.D2|1|60|carp|-1\n"
    "lake_bad|B.Lb|B.Lb.D|B.Lb.D2|2|60|lake|-1\n";
// The last column names the buff an event grants: "omen" brings the harmful "less", "blessing" the
// good "more".
constexpr const char* kEvents =
    "omen|10|4|0|Event.Heat|less\n"
    "blessing|10|4|0|Event.Monk|more\n";

class BuffLookTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UseTables({{"BuffCfg", kBuffs}, {"EventCfg", kEvents}});
    }
    // Returns null if the boot fails. The first-run flag is cleared and the title updated before
    // the window opens, so that it comes up past the tutorial with a current title.
    MainUI* Open() {
        if (!Boot()) return nullptr;
        GameBase::Instance()->Account->set_first(false);
        Battle::Instance()->UpdateLevel();
        return UIManager::OpenUI<MainUI>();
    }
    // Gives an empty string for an empty log or a last slot without a label, so that a search in
    // it fails the test instead of reading through null.
    static std::string LastLine(MainUI* ui) {
        const auto lines = ui->View().Events->Slots<BaseSlot>();
        return lines.empty() || !lines.back()->Value ? "" : lines.back()->Value->text;
    }
};

TEST_F(BuffLookTest, HarmfulBuffSlotsLookApartFromGoodOnes) {
    MainUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    const struct {
        const char* id;
        bool harmful;
    } cases[] = {{"more", false}, {"less", true}, {"carp_good", false}, {"carp_bad", true}, {"lake_bad", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto buff = ui->AddBuff(c.id);
        ASSERT_TRUE(buff && buff->Slot);
        BuffSlot* slot = buff->Slot.Get();
        ASSERT_TRUE(slot->Bg && slot->GoodSprite.Get() && slot->HarmSprite.Get());
        // Were both sprites the same, the comparisons with Bg below would pass whatever the slot
        // showed.
        EXPECT_NE(slot->GoodSprite.Get(), slot->HarmSprite.Get());
        EXPECT_EQ(slot->Bg->sprite(), c.harmful ? slot->HarmSprite.Get() : slot->GoodSprite.Get());
        ui->FreshBuff();  // rebuilt slots keep their look
        // The slot is read through the buff again, since a rebuild may hand the buff a different
        // one.
        EXPECT_EQ(buff->Slot->Bg->sprite(), c.harmful ? slot->HarmSprite.Get() : slot->GoodSprite.Get());
    }
}

TEST_F(BuffLookTest, TheLogAnnouncesABuffNeutrallyInTheColourOfWhatItDoes) {
    MainUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    ui->GetChests().AddEvent("omen", 0);
    // The frames let the event's lines reach the log before the last one is read.
    Frames(2);
    const std::string omen = LastLine(ui);
    EXPECT_NE(omen.find(kw::Localization::Translate("获得buff")), std::string::npos) << omen;
    EXPECT_NE(omen.find("#FF9B91"), std::string::npos) << omen;
    ui->GetChests().AddEvent("blessing", 0);
    Frames(2);
    // The newest line must carry the good colour, although the harmful buff's line came just
    // before it.
    EXPECT_NE(LastLine(ui).find("#79FFDA"), std::string::npos) << LastLine(ui);

    // The word says a buff came, not whether it is good.
    const struct {
        const char* language;
        const char* word;
    } words[] = {{"zh-CN", "获得"}, {"en", "Gained"}, {"zh-TW", "獲得"}, {"ja", "獲得"}};
    // Translate follows the language set last, so each word is read right after its own switch.
    for (const auto& w : words) {
        kw::Localization::SetLanguage(w.language);
        EXPECT_EQ(kw::Localization::Translate("获得buff"), w.word) << w.language;
    }
}

}  // namespace
}  // namespace kindwater::test
