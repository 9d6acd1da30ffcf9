/*
 * Checks buffs from their arithmetic to their slots, their save and their detail window.
 * ApplyBuffs is tried on lists made by hand, with no battle behind them. The other tests use Run,
 * which boots a battle and opens the main window, then grant or restore buffs and advance whole
 * seconds with TickOnce. The live list in battle->Buffs, the slots in the window's group and the
 * account's saved map have to agree after each step.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "src/gameplay/BuffInfoUI.h"
#include "src/gameplay/BuffSlot.h"
#include "src/gameplay/BuffSystem.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/CommonGroup.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

// Buff rows for every kind of effect; "joy" carries real terms so the windows show real text.
constexpr const char* kBuffs =
    "gen50|B.G50|B.G50.D|B.G50.D2|0|600||50\n"
    "gen1|B.G1|B.G1.D|B.G1.D2|0|60||1\n"
    "genm1|B.Gm1|B.Gm1.D|B.Gm1.D2|0|60||-1\n"
    "joy|Buff.Joy|Buff.Joy.Desc|Buff.Joy.Desc2|0|300||100\n"
    "carp_up|B.C|B.C.D|B.C.D2|1|900|carp|1\n"
    "carp_down|B.Cd|B.Cd.D|B.Cd.D2|1|120|carp|-1\n"
    "carp80|B.C80|B.C80.D|B.C80.D2|1|60|carp|80\n"
    "lake_up|B.L|B.L.D|B.L.D2|2|60|lake|1\n"
    "lake_down|B.Ld|B.Ld.D|B.Ld.D2|2|60|lake|-1\n"
    "lake50|B.L50|B.L50.D|B.L50.D2|2|60|lake|50\n";

// Holds the main window of the running test; main is null until Run has opened it, so the slot
// helpers may be called only after a successful Run.
class BuffTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UseTables({{"BuffCfg", kBuffs}});
    }

    // The booted game with its tick running and the main window open on the account as
    // saved is set up.
    template <class F>
    Battle* Run(F saved) {
        // The callback runs after the defaults, so a test can override them, and before the window
        // opens, so that the buffs it saves are there to be restored. The result is null if either
        // the boot or the window fails, and one ASSERT_NE in the test covers both.
        Battle* battle = Boot();
        if (!battle) return nullptr;
        RpcData::Account& account = *GameBase::Instance()->Account;
        account.set_savetime(NowMs());
        account.set_first(false);
        saved(account);
        battle->UpdateLevel();
        battle->init = true;
        // Starting the count at zero makes a frame of 1.0 second worth one tick; time left over
        // from the boot would shift it.
        battle->cacheTime = 0;
        main = UIManager::OpenUI<MainUI>();
        return main ? battle : nullptr;
    }
    Battle* Run() {
        return Run([](RpcData::Account&) {});
    }
    // One frame of a whole second: exactly one tick.
    void TickOnce() { Frames(1, 1.0f); }

    static std::string Text(const kw::Ref<kw::Text>& text) { return text ? text->text : "<no label>"; }
    const CommonGroup& group() const { return *main->View().Buffs; }
    // The index is the buff's place in the live list, and at() rejects one past the end.
    BuffSlot* SlotAt(int i) { return group().Slots<BuffSlot>().at(i); }

    MainUI* main = nullptr;
};

// Keeps the ids in the order given, which matters because ApplyBuffs works through the list from
// front to back. An id needs no row in the table, so a buff whose row is gone can be made too.
std::vector<std::shared_ptr<Buff>> Live(std::initializer_list<const char*> ids) {
    std::vector<std::shared_ptr<Buff>> out;
    for (const char* id : ids) {
        auto b = std::make_shared<Buff>();
        b->Id = id;
        b->Time = 10;
        out.push_back(b);
    }
    return out;
}

TEST_F(BuffTest, LiveBuffsCompoundInListOrder) {
    // The positive range ends one short of the negative one: forcing the smallest value positive
    // gives 2147483648, which does not fit, so the last case expects 2147483647.
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    // Each buff works on the result of the one before. With carp_down, lake_up and gen50 on a carp
    // at the lake, 10 becomes -10, then 10, then 15. With lake50 and joy it becomes 15 and then
    // 30. A buff for another species or map is passed over, which is why carp80 leaves a snail's
    // 10 alone.
    const struct {
        int32_t merit;
        std::vector<std::shared_ptr<Buff>> buffs;
        const char* species;
        const char* map;
        int32_t expected;
    } cases[] = {
        {10, {}, "carp", "lake", 10},
        {10, Live({"gen50", "carp_down"}), "carp", "pond", -15},
        {10, Live({"carp_down", "gen50"}), "carp", "pond", -15},
        {3, Live({"gen50"}), "snail", "pond", 4},  // 4.5: halves go to the even neighbour
        {5, Live({"gen50"}), "snail", "pond", 8},  // 7.5
        {-5, Live({"gen50"}), "snail", "pond", -8},
        // 1 and -1 are plain percentages on a buff for every release.
        {100, Live({"gen1"}), "snail", "pond", 101},
        {-100, Live({"gen1"}), "snail", "pond", -101},
        {100, Live({"genm1"}), "snail", "pond", 99},
        // On a species or map buff they force the sign.
        {-7, Live({"carp_up"}), "carp", "pond", 7},
        {-7, Live({"carp_up"}), "snail", "pond", -7},
        {7, Live({"carp_down"}), "carp", "pond", -7},
        {-7, Live({"carp_down"}), "carp", "pond", -7},
        {10, Live({"carp80"}), "carp", "pond", 18},
        {10, Live({"carp80"}), "snail", "pond", 10},
        {-4, Live({"lake_up"}), "snail", "lake", 4},
        {4, Live({"lake_down"}), "snail", "lake", -4},
        {4, Live({"lake_down"}), "snail", "pond", 4},
        {10, Live({"lake50", "joy"}), "snail", "lake", 30},
        {10, Live({"lake50"}), "snail", "pond", 10},
        {10, Live({"carp_down", "lake_up", "gen50"}), "carp", "lake", 15},
        {0, Live({"gen50", "carp_up"}), "carp", "lake", 0},
        // A buff whose row is gone changes nothing.
        {10, Live({"no_such_buff"}), "carp", "lake", 10},
        // A boosted merit beyond the 32-bit range stops at its edge instead of wrapping.
        {2000000000, Live({"joy"}), "snail", "pond", kMax},
        {-2000000000, Live({"joy"}), "snail", "pond", std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<int32_t>::min(), Live({"carp_up"}), "carp", "pond", kMax},
    };
    for (const auto& c : cases) {
        // Collects the ids for the failure message, since the table rows have no names of their
        // own.
        std::string ids;
        for (const auto& b : c.buffs) ids += b->Id + " ";
        EXPECT_EQ(BuffSystem::ApplyBuffs(c.merit, c.species, c.map, c.buffs), c.expected)
            << "merit " << c.merit << " with " << ids << "on " << c.species << " at " << c.map;
    }
}

TEST_F(BuffTest, GrantingALiveBuffRestoresItsFullDurationWithoutASecondSlot) {
    Battle* battle = Run();
    ASSERT_NE(battle, nullptr);

    auto joy = main->AddBuff("joy");
    auto gen = main->AddBuff("gen50");
    ASSERT_TRUE(joy && gen);
    EXPECT_EQ(joy->Time, 300);
    ASSERT_EQ(group().Count(), 2);
    // The buff and the group must point at the same slot, or a later tick would update a label
    // that is not on screen.
    EXPECT_EQ(joy->Slot.Get(), SlotAt(0));
    EXPECT_EQ(Text(SlotAt(0)->Name), kw::Localization::Translate("Buff.Joy"));
    EXPECT_EQ(Text(SlotAt(0)->Value), MathG::ToTimeString(300));

    // Cut to 5 so that the two outcomes differ: a restored duration gives 300, an added one would
    // give 305.
    joy->Time = 5;
    // The same object comes back, so whoever holds the buff, such as an open detail window, sees
    // the new time.
    EXPECT_EQ(main->AddBuff("joy"), joy);
    EXPECT_EQ(joy->Time, 300) << "durations do not add up";
    EXPECT_EQ(group().Count(), 2);
    ASSERT_EQ(battle->Buffs.size(), 2u);
    EXPECT_EQ(battle->Buffs[0], joy) << "a refreshed buff keeps its place";
    EXPECT_EQ(main->FindBuff("gen50"), gen);
    EXPECT_EQ(main->FindBuff("carp80"), nullptr);

    // One tick takes a second from every live buff: 300 becomes 299 and 600 becomes 599.
    TickOnce();
    EXPECT_EQ(Text(SlotAt(0)->Value), MathG::ToTimeString(299));
    EXPECT_EQ(Text(SlotAt(1)->Value), MathG::ToTimeString(599));

    // An id the tables do not know grants nothing rather than a buff with no duration.
    EXPECT_EQ(main->AddBuff("no_such_buff"), nullptr);
    EXPECT_EQ(battle->Buffs.size(), 2u);
    EXPECT_EQ(group().Count(), 2);
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 1);

    // Rebuilding shows the live list again, in order, on reused slots.
    gen->Time = 42;
    // The time was changed behind the slot's back, and the rebuild has to bring the label to 42.
    main->FreshBuff();
    ASSERT_EQ(group().Count(), 2);
    // No slot is left in the cache, so both were taken back into use for the two live buffs.
    EXPECT_EQ(group().CacheCount(), 0);
    EXPECT_EQ(joy->Slot.Get(), SlotAt(0));
    EXPECT_EQ(gen->Slot.Get(), SlotAt(1));
    EXPECT_EQ(Text(SlotAt(1)->Value), MathG::ToTimeString(42));
}

TEST_F(BuffTest, SavedBuffsComeBackAndAnUnknownOneIsDropped) {
    // "joy" goes in first, yet "carp80" is expected first below. A protobuf map has no defined
    // iteration order, so the restored list must not depend on it.
    Battle* battle = Run([](RpcData::Account& account) {
        auto& saved = *account.mutable_buffs();
        saved["joy"] = 1;
        saved["retired_buff"] = 30;
        saved["carp80"] = 40;
    });
    ASSERT_NE(battle, nullptr);
    // A reference into the account, not a copy, so the checks below see what the restore removed
    // from the map.
    const auto& saved = GameBase::Instance()->Account->buffs();

    ASSERT_EQ(battle->Buffs.size(), 2u);
    EXPECT_EQ(battle->Buffs[0]->Id, "carp80");
    EXPECT_EQ(battle->Buffs[0]->Time, 40);
    EXPECT_EQ(battle->Buffs[1]->Id, "joy");
    EXPECT_EQ(battle->Buffs[1]->Time, 1) << "the saved seconds, not the full duration";
    ASSERT_EQ(group().Count(), 2);
    EXPECT_EQ(Text(SlotAt(0)->Value), MathG::ToTimeString(40));
    EXPECT_FALSE(saved.contains("retired_buff")) << "an unknown buff must not linger in the save";
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "retired_buff"), 1);

    // Restored with one second left, it runs out at the first tick and is gone from the save.
    TickOnce();
    // The tick takes joy from 1 to 0 and drops it, and carp80 goes from 40 to 39 and moves up to
    // slot 0.
    ASSERT_EQ(battle->Buffs.size(), 1u);
    EXPECT_EQ(battle->Buffs[0]->Id, "carp80");
    EXPECT_EQ(group().Count(), 1);
    EXPECT_EQ(SlotAt(0), battle->Buffs[0]->Slot.Get());
    EXPECT_EQ(Text(SlotAt(0)->Value), MathG::ToTimeString(39));
    // Read back from the save, not from the live account. The 39 shows that it was written after
    // the tick had been counted.
    auto disk = SavedAccount();
    ASSERT_NE(disk, nullptr);
    EXPECT_FALSE(disk->buffs().contains("joy"));
    EXPECT_FALSE(disk->buffs().contains("retired_buff"));
    EXPECT_EQ(disk->buffs().at("carp80"), 39);
}

TEST_F(BuffTest, DetailWindowFollowsItsBuffUntilItRunsOut) {
    Battle* battle = Run();
    ASSERT_NE(battle, nullptr);
    // gen50 is granted first and so sits in slot 0, with joy in slot 1. With 2 and 3 seconds left,
    // the buff that is not shown in the window runs out first.
    auto gen = main->AddBuff("gen50");
    auto joy = main->AddBuff("joy");
    joy->Time = 3;
    gen->Time = 2;
    // The times were set directly, so the labels need a rebuild before they can be compared with
    // the window.
    main->FreshBuff();

    SlotAt(1)->Btn->onClick.Invoke();
    BuffInfoUI* info = UIManager::GetUI<BuffInfoUI>();
    ASSERT_NE(info, nullptr) << "pressing a slot opens the detail window";
    EXPECT_TRUE(info->Shows(*joy));
    EXPECT_EQ(Text(info->Title), kw::Localization::Translate("Buff.Joy"));
    EXPECT_EQ(Text(info->Desc), kw::Localization::Translate("Buff.Joy.Desc"));
    EXPECT_EQ(Text(info->Desc2), kw::Localization::Translate("Buff.Joy.Desc2"));
    // Translate could hand back the key itself, and then the comparison above would pass with no
    // real text on screen.
    EXPECT_NE(Text(info->Desc2), "Buff.Joy.Desc2");
    EXPECT_EQ(Text(info->TimeLate), Text(SlotAt(1)->Value));

    // Another buff running out leaves this window open.
    TickOnce();
    // After two ticks gen50 is at 0 and gone, while joy has 1 second left and has moved to slot 0.
    TickOnce();
    EXPECT_EQ(battle->Buffs.size(), 1u);
    ASSERT_TRUE(UIManager::CheckUI<BuffInfoUI>());
    EXPECT_EQ(Text(info->TimeLate), MathG::ToTimeString(1));
    EXPECT_EQ(Text(info->TimeLate), Text(SlotAt(0)->Value));

    TickOnce();
    EXPECT_TRUE(battle->Buffs.empty());
    EXPECT_EQ(group().Count(), 0);
    EXPECT_FALSE(UIManager::CheckUI<BuffInfoUI>()) << "the window closes with its buff";
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
}

TEST_F(BuffTest, DetailWindowClosesFromItsBackground) {
    Battle* battle = Run();
    ASSERT_NE(battle, nullptr);
    main->AddBuff("joy");
    SlotAt(0)->Btn->onClick.Invoke();
    BuffInfoUI* info = UIManager::GetUI<BuffInfoUI>();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->BgBtn);
    info->BgBtn->onClick.Invoke();
    // The closing is checked a frame after the click, so it need not be finished inside the click
    // itself.
    Frames(1);
    EXPECT_FALSE(UIManager::CheckUI<BuffInfoUI>());
    // The buff itself lives on.
    EXPECT_EQ(battle->Buffs.size(), 1u);
    TickOnce();
    // Closing the window must not stop the countdown: 300 becomes 299.
    EXPECT_EQ(battle->Buffs[0]->Time, 299);
}

}  // namespace
}  // namespace kindwater::test
