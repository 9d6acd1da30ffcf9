/*
 * Checks that a save holding out-of-range values loads as an account the game can use. Each test
 * builds an account by hand, and RoundTrip writes it to disk and loads it through a new
 * GameDataManager, so the corrections seen are those made on loading. The limits for buffs and the
 * list of known items come from small tables that SetUp feeds to ConfigManager. That class keeps
 * static state, so TearDown has to clear it again.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "src/config/ConfigManager.h"
#include "src/save/AccountCodec.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace {
using kindwater::AccountCodec;
using kindwater::AccountDataExtend;
using kindwater::ConfigManager;
using kindwater::GameDataManager;
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// A hand-edited save: whatever it holds, the game gets values it can use, and the log says
// what was changed.
class ClampTest : public kwtest::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        ConfigManager::Clear();
        // Supplies the only rows the tests know: the buff "slow" with 600 seconds, and three
        // items. Other table paths get nullopt, meaning no text.
        ConfigManager::SetTextSource([](const std::string& path) -> std::optional<std::string> {
            if (path == "Config/BuffCfg") return "slow|B.S|B.S.D|B.S.D2|0|600||-30\n";
            if (path == "Config/ItemCfg")
                return "carp|1|carp|Items/carp|I.C|I.C.D|1,1,1,1,1,1|10\n"
                       "loach|1|loach|Items/loach|I.L|I.L.D|1,1,1,1,1,1|10\n"
                       "koi|1|carp|Items/koi|I.K|I.K.D|1,1,1,1,1,1|10\n";
            return std::nullopt;
        });
    }
    void TearDown() override {
        // The source is removed before the tables are cleared, so neither the rows nor the lambda
        // reach a later test.
        ConfigManager::SetTextSource(nullptr);
        ConfigManager::Clear();
        SaveStoreTest::TearDown();
    }
    // Encodes with AccountCodec and stores the raw bytes. The instance is reset in between so that
    // the load starts from the file and not from anything the saving store held. The result is
    // null when the load fails.
    std::unique_ptr<RpcData::Account> RoundTrip(const RpcData::Account& account) {
        EXPECT_TRUE(store().SaveBytes(GameDataManager::AsBytes(AccountCodec::Encode(account)), "save"));
        GameDataManager::ResetInstance();
        return AccountDataExtend::Load("save");
    }
    // Appends without looking for an existing stack, so repeated, zero and negative entries really
    // reach the file.
    static void AddItem(RpcData::Account& a, const char* id, int32_t num) {
        auto* item = a.add_items();
        item->set_id(id);
        item->set_num(num);
    }
};

TEST_F(ClampTest, ExtremeValuesAreBroughtIntoRangeAndLogged) {
    const int64_t nowMs = now.ToEpochMilliseconds();
    // The first factor is 64-bit on purpose: 366 days are 31,622,400,000 ms, far more than a
    // 32-bit int can hold.
    const int64_t yearAhead = nowMs + int64_t{366} * 24 * 3600 * 1000;
    struct TimeCase {
        int64_t saved;
        int64_t loaded;
    };
    // Negative times become 0 and the largest one is cut to 366 days ahead. One hour ahead lies
    // within the range and is left alone.
    for (const TimeCase& c : {TimeCase{kMin64, 0}, TimeCase{-1, 0}, TimeCase{kMax64, yearAhead},
                              TimeCase{nowMs + 3600000, nowMs + 3600000}}) {
        SCOPED_TRACE(c.saved);
        RpcData::Account a = WithMerits(-50);
        a.set_savetime(c.saved);
        a.set_adsdate(c.saved);
        const auto loaded = RoundTrip(a);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->savetime(), c.loaded) << "a clock set back stays as it is";
        // Only the range is checked for this date, because LoadAds can replace an old one with the
        // current time.
        EXPECT_GE(loaded->adsdate(), 0);
        EXPECT_LE(loaded->adsdate(), yearAhead);
    }
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "saveTime"));

    RpcData::Account a = WithMerits(-50);
    a.set_savetime(nowMs);
    (*a.mutable_resources())[1] = -7;
    (*a.mutable_resources())[9] = -1;
    (*a.mutable_ads())[0] = -4;
    (*a.mutable_buffs())["slow"] = std::numeric_limits<int32_t>::min();
    (*a.mutable_buffs())["retired"] = 40;
    const auto loaded = RoundTrip(a);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->resources().at(1), 0);
    EXPECT_EQ(loaded->resources().at(9), 0);
    // Resource 2 holds the merits and is exempt from the floor of 0 that resources 1 and 9 get.
    EXPECT_EQ(loaded->resources().at(2), -50) << "merits may be negative";
    EXPECT_EQ(loaded->ads().at(0), 0);
    EXPECT_EQ(loaded->buffs().at("slow"), 0);
    // "retired" has no row in the buff table, so there is no table time to limit it by and its 40
    // seconds stay.
    EXPECT_EQ(loaded->buffs().at("retired"), 40) << "a buff the tables lost is the main window's to drop";
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "resource 1 was -7; set to 0"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "buff slow had -2147483648 s left; set to 0"));

    (*a.mutable_buffs())["slow"] = 99999;
    // 99999 is cut to the 600 of the "slow" row; the 30 tried next is below that and passes
    // unchanged.
    EXPECT_EQ(RoundTrip(a)->buffs().at("slow"), 600) << "never more than its table time";
    (*a.mutable_buffs())["slow"] = 30;
    EXPECT_EQ(RoundTrip(a)->buffs().at("slow"), 30);
}

// The bag holds one stack per item: repeats are added up (never past the largest count), and
// empty stacks and items the tables do not know are gone.
TEST_F(ClampTest, TheBagComesBackAsOneStackPerKnownItem) {
    RpcData::Account a = WithMerits(1);
    AddItem(a, "carp", 3);
    AddItem(a, "ghost", 5);
    AddItem(a, "loach", 0);
    AddItem(a, "carp", 4);
    // The largest count plus the 9 below must stop at the largest count; a plain 32-bit addition
    // would overflow.
    AddItem(a, "koi", kMax32);
    AddItem(a, "koi", 9);
    AddItem(a, "loach", -2);
    const auto loaded = RoundTrip(a);
    ASSERT_TRUE(loaded);
    // Two stacks remain, in the order their ids first appeared: carp with 3 + 4 = 7, then koi.
    // Both loach entries (0 and -2) and the unknown ghost are gone. The ASSERT also guards the
    // indexing below.
    ASSERT_EQ(loaded->items_size(), 2);
    EXPECT_EQ(loaded->items(0).id(), "carp");
    EXPECT_EQ(loaded->items(0).num(), 7);
    EXPECT_EQ(loaded->items(1).id(), "koi");
    EXPECT_EQ(loaded->items(1).num(), kMax32);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "do not know"));
}

// A hand-edited bag of 100 000 entries took 48 s to start, one bag slot each: it loads as the
// three stacks it stands for.
TEST_F(ClampTest, AHundredThousandBagEntriesLoadAsTheirStacks) {
    RpcData::Account a = WithMerits(1);
    const char* ids[] = {"carp", "loach", "koi"};
    // The ids take turns, so equal ones are never next to each other: carp gets 33334 entries,
    // loach and koi 33333 each. Checking the sum shows that merging loses nothing.
    for (int i = 0; i < 100000; ++i) AddItem(a, ids[i % 3], 1);
    const auto loaded = RoundTrip(a);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->items_size(), 3);
    EXPECT_EQ(loaded->items(0).num() + loaded->items(1).num() + loaded->items(2).num(), 100000);
}

}  // namespace
