/*
 * Checks the number, time, random and node helpers of MathG, along with the related calls in
 * MathUtils and NodeUtils. The formatting tests depend on the current localization language, so
 * the fixture loads a small term table before each test and clears it afterwards. The random tests
 * rely on the engine's shared generator, and the node tests compare local with world placement
 * under a transformed parent.
 */
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localization.h"
#include "src/core/GameBase.h"
#include "src/save/AccountDataExtend.h"
#include "src/util/MathG.h"
#include "src/util/MathUtils.h"
#include "src/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

namespace {
using kindwater::MathG;

// Tab-separated terms with the languages in the header row. The zh-TW forms of the two number
// suffixes differ from the zh-CN ones, which lets a test tell a translated suffix from a fixed
// one.
constexpr const char* kTerms =
    "Term\tzh-CN\ten\tzh-TW\tja\n"
    "Hour\t小时\th\t小時\t時間\n"
    "Minute\t分钟\tm\t分鐘\t分\n"
    "Second\t秒\ts\t秒\t秒\n"
    "万\t万\t万\t萬\t万\n"
    "亿\t亿\t亿\t億\t億\n";

class MathGTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kw::Localization::Reset();
        ASSERT_TRUE(kw::Localization::LoadFromText(kTerms));
    }
    // The terms are global state, so they are cleared here or they would leak into later tests.
    void TearDown() override {
        kw::Localization::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(MathGTest, LocalEpochMillisecondsRoundTrip) {
    EXPECT_EQ(MathG::ConvertDateTimeToLong({1970, 1, 1, 0, 0, 0, 0}), 0);
    // One day is 24 * 3600 * 1000 = 86400000 ms, plus the final 1 ms field.
    EXPECT_EQ(MathG::ConvertDateTimeToLong({1970, 1, 2, 0, 0, 0, 1}), 86400001);
    // Times before the epoch count down from zero, so the last millisecond of 1969 is -1.
    EXPECT_EQ(MathG::ConvertDateTimeToLong({1969, 12, 31, 23, 59, 59, 999}), -1);
    const kw::DateTime times[] = {
        {2024, 2, 29, 23, 59, 59, 999}, {2000, 1, 1, 0, 0, 0, 0}, {1969, 7, 20, 20, 17, 40, 5}, {2099, 12, 31, 12, 30, 0, 1}};
    for (const auto& t : times) EXPECT_EQ(MathG::ConvertLongToDateTime(MathG::ConvertDateTimeToLong(t)), t) << t.ToString();
    // The round trip is also checked starting from a number, down to its 250 ms.
    EXPECT_EQ(MathG::ConvertDateTimeToLong(MathG::ConvertLongToDateTime(1710054902250)), 1710054902250);
}

TEST_F(MathGTest, ToTimeStringLeavesOutZeroPartsInEveryLanguage) {
    struct Case {
        int seconds;
        const char* en;
        const char* zh;
    };
    // Hours do not roll over into days: 90061 = 25 * 3600 + 60 + 1 gives 25h1m1s. A zero part in
    // the middle is dropped, as in 3605, and zero or negative totals give an empty string.
    const Case cases[] = {
        {59, "59s", "59秒"},         {60, "1m", "1分钟"},
        {3600, "1h", "1小时"},       {3661, "1h1m1s", "1小时1分钟1秒"},
        {3605, "1h5s", "1小时5秒"},  {90061, "25h1m1s", "25小时1分钟1秒"},
        {0, "", ""},                 {-5, "", ""},
        {-3661, "", ""},
    };
    for (const auto& c : cases) {
        kw::Localization::SetLanguage("en");
        EXPECT_EQ(MathG::ToTimeString(c.seconds), c.en) << c.seconds;
        kw::Localization::SetLanguage("zh-CN");
        EXPECT_EQ(MathG::ToTimeString(c.seconds), c.zh) << c.seconds;
    }
}

TEST_F(MathGTest, NumToStringBigInBothLanguageBranches) {
    struct Case {
        int64_t num;
        int language;
        const char* text;
    };
    // A suffix appears only above its threshold, so 1000 stays whole and 1000000 is still 1000k.
    // Larger values stack suffixes: 1500000000 becomes 1500m and then 1.5km. The CN branch steps
    // by 10000, keeps one decimal with the first suffix and two with the second, and JP takes the
    // same form as EN.
    const Case cases[] = {
        {0, RpcData::EN, "0"},
        {999, RpcData::EN, "999"},
        {1000, RpcData::EN, "1000"},
        {1050, RpcData::EN, "1k"},  // halves go to even
        {1150, RpcData::EN, "1.2k"},
        {1250, RpcData::EN, "1.2k"},
        {12345, RpcData::EN, "12.3k"},
        {1000000, RpcData::EN, "1000k"},
        {1000001, RpcData::EN, "1m"},
        {2500000, RpcData::EN, "2.5m"},
        {1500000000, RpcData::EN, "1.5km"},
        {-12345, RpcData::EN, "-12.3k"},
        {INT64_MAX, RpcData::EN, "9.2mmm"},
        {12345, RpcData::JP, "12.3k"},
        {0, RpcData::CN, "0"},
        {9999, RpcData::CN, "9999"},
        {10000, RpcData::CN, "10000"},
        {12345, RpcData::CN, "1.2万"},
        {123456789, RpcData::CN, "1.23亿"},
        {100000000, RpcData::CN, "10000万"},
        {1500000000000, RpcData::CN, "1.5万亿"},
        {-123456789, RpcData::CN, "-1.23亿"},
    };
    // The EN and JP rows also run under zh-CN, which shows that the language argument, not the
    // localization language, picks the branch.
    kw::Localization::SetLanguage("zh-CN");
    for (const auto& c : cases) EXPECT_EQ(MathG::NumToStringBig(c.num, c.language), c.text) << c.num;
    kw::Localization::SetLanguage("zh-TW");
    EXPECT_EQ(MathG::NumToStringBig(123456789, RpcData::CN), "1.23億") << "the suffixes are translated";
}

TEST_F(MathGTest, NumToStringBigFollowsTheLiveAccountLanguage) {
    // Without a language argument the branch comes from the account on the live GameBase, so one
    // must exist before the call.
    auto* root = kw::GameObject::Create("GameBase")->AddComponent<kindwater::GameBase>();
    root->Account = std::make_unique<RpcData::Account>();
    root->Account->mutable_setting()->set_language(RpcData::CN);
    kw::Localization::SetLanguage("zh-CN");
    EXPECT_EQ(MathG::NumToStringBig(12345), "1.2万");
    // Only the account setting changes, while localization stays at zh-CN; the next call must
    // already follow it.
    root->Account->mutable_setting()->set_language(RpcData::EN);
    EXPECT_EQ(MathG::NumToStringBig(12345), "12.3k");
}

TEST_F(MathGTest, RandomPicksAndEmptyCollections) {
    const std::vector<int> values{4, 5, 6};
    std::set<int> seen;
    // With three values, 200 draws miss one of them with negligible probability, so the set shows
    // that both ends of the list can be picked.
    for (int i = 0; i < 200; ++i) seen.insert(MathG::Random(values));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
    const std::list<std::string> names{"only"};
    EXPECT_EQ(MathG::Random(names), "only");

    // An empty vector yields a default value and an error in the log instead of an out-of-range
    // read.
    EXPECT_EQ(MathG::Random(std::vector<int>{}), 0);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "错误，数据为0"));

    // Cleared so that the count below covers only the two calls that follow, not the error just
    // logged.
    log().Clear();
    EXPECT_EQ(MathG::Random(std::span<const int>()), 0);
    EXPECT_EQ(kindwater::MathUtils::RandomInList(std::vector<std::string>{}), "");
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0) << "the array and list forms do not log";
    const int array[] = {8, 9};
    const int pick = MathG::Random(array);
    EXPECT_TRUE(pick == 8 || pick == 9);
}

TEST_F(MathGTest, RandomXYMovesOnlyXAndYWithinRange) {
    const kw::Vec3 p{1, 2, 3};
    // A range of zero must return the point unchanged, hence the exact comparisons.
    const kw::Vec3 same = MathG::RandomXY(p, 0);
    EXPECT_EQ(same.x, 1);
    EXPECT_EQ(same.y, 2);
    EXPECT_EQ(same.z, 3);
    for (int i = 0; i < 100; ++i) {
        const kw::Vec3 q = MathG::RandomXY(p, 0.5f);
        EXPECT_LE(std::abs(q.x - 1), 0.5f);
        EXPECT_LE(std::abs(q.y - 2), 0.5f);
        EXPECT_EQ(q.z, 3);
    }
    // dx is drawn before dy, from the shared generator.
    kw::Random::InitState(7);
    const float dx = kw::Random::Range(-2.f, 2.f), dy = kw::Random::Range(-2.f, 2.f);
    // The same seed replays the same two draws, so swapping the axes or drawing an extra number
    // inside RandomXY would break the exact match.
    kw::Random::InitState(7);
    const kw::Vec3 r = MathG::RandomXY({0, 0, 0}, 2);
    EXPECT_EQ(r.x, dx);
    EXPECT_EQ(r.y, dy);
}

TEST_F(MathGTest, ResetParentSitsOnTheParentAndResetNodeGoesToTheWorldOrigin) {
    auto* parent = kw::GameObject::Create("Parent");
    // The parent is moved, scaled and turned so that local and world values differ; with an
    // identity parent the two resets would look the same.
    parent->transform()->SetLocalPosition({10, 20, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});

    auto* a = kw::GameObject::Create("A");
    a->transform()->SetLocalPosition({5, 5, 5});
    a->transform()->SetLocalScale({3, 3, 3});
    // The local position becomes zero and the local scale one, so the node's world position is the
    // parent's own (10, 20).
    kindwater::NodeUtils::ResetParent(a, parent);
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    const kw::Vec3 lp = a->transform()->localPosition(), ls = a->transform()->localScale();
    EXPECT_EQ(lp.x, 0);
    EXPECT_EQ(lp.y, 0);
    EXPECT_EQ(ls.x, 1);
    EXPECT_NEAR(a->transform()->position().x, 10, 1e-4);
    EXPECT_NEAR(a->transform()->position().y, 20, 1e-4);

    auto* b = kw::GameObject::Create("B");
    b->transform()->SetLocalPosition({5, 5, 5});
    // Here the world position and rotation are reset instead: the node ends at the world origin,
    // unrotated despite the parent's 90 degrees, while the scale of one is still local.
    MathG::ResetNode(b->transform(), parent->transform());
    EXPECT_EQ(b->transform()->parent(), parent->transform());
    EXPECT_NEAR(b->transform()->position().x, 0, 1e-4);
    EXPECT_NEAR(b->transform()->position().y, 0, 1e-4);
    EXPECT_EQ(b->transform()->localScale().x, 1);
    EXPECT_NEAR(b->transform()->rotation().w, 1, 1e-5);
}

}  // namespace
