/*
 * Tests the start of the game with and without the mainland-China setting, from the start button
 * through the real-name window to the answer code that lets the battle begin or refuses it.
 * BootChina sets the game up with the setting on, PressStart begins the check and TypeAndConfirm
 * fills in the window; the kit's answers arrive at GameBase::OnAntiAddiction. The SDK, the kit and
 * the list of notices are shared by the whole process, so each test starts by resetting them. Time
 * comes from the fixture's clock, which decides whether a minor may play.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/AntiAddictionKit.h"
#include "engine/services/AntiAddictionStore.h"
#include "engine/services/AntiAddictionView.h"
#include "engine/services/TapSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "src/GameSetup.h"
#include "src/gameplay/StartUI.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/platform/taptap/TapTapSettings.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

constexpr const char* kAdult = "110101199001011237";
// Digits 7 to 14 read 20100305, the birth date that the last test looks for as 2010-03-05. That
// makes the player 16 in December 2026, and so bound to the permitted hour.
constexpr const char* kMinor = "110101201003051232";

struct Notice {
    std::string text;
    eInfoType type;
};
std::vector<Notice> g_notices;
// The observer is a plain function with no fixture to write to, which is why the notices go into a
// global list.
void NoteNotice(MsgData& d) { g_notices.push_back({d.msg1, d.type}); }

class TapTapStartTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        kw::TapSdk::Reset();
        kw::AntiAddictionKit::Reset();
        g_notices.clear();
        now = {2026, 12, 23, 15, 0, 0, 0};  // a Wednesday afternoon
    }
    void TearDown() override {
        kw::AntiAddictionKit::Reset();
        kw::TapSdk::Reset();
        BattleFixture::TearDown();
    }

    // Boots as the mainland-China build does (--china).
    Battle* BootChina() {
        // The option has to be given to SetUpGame before Boot starts the game. A failed setup
        // gives null, which the callers assert on. The observer is added after Boot, so the list
        // holds only notices sent from then on.
        GameSetupOptions o;
        o.china = true;
        if (!SetUpGame(o)) return nullptr;
        Battle* battle = Boot();
        MsgManager::Instance()->AddObserver(MsgDefine::INFO_SEND_POPINFO_TXT, MsgHandler(&NoteNotice));
        return battle;
    }
    void PressStart() { UIManager::GetUI<StartUI>()->OnStartPressed(); }
    // The ASSERT leaves only this helper. If no window is open, the failure is recorded and the
    // calling test runs on to its own checks.
    void TypeAndConfirm(const std::string& number) {
        kw::AntiAddictionView* w = kw::AntiAddictionKit::RealNameWindow();
        ASSERT_NE(w, nullptr);
        w->NameInput->SetText("李四");
        w->IdInput->SetText(number);
        w->ConfirmBtn->onClick.Invoke();
    }
};

TEST_F(TapTapStartTest, WithoutTheMainlandSettingNothingOfTapTapRuns) {
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    EXPECT_FALSE(GameBase::Instance()->IsChina);
    EXPECT_FALSE(kw::TapSdk::Initialised());
    EXPECT_FALSE(kw::AntiAddictionKit::Initialised());
    // With the setting off, the press alone must start the battle, within the same call and with
    // no window between.
    PressStart();
    EXPECT_TRUE(battle->Started());
    EXPECT_EQ(kw::AntiAddictionKit::RealNameWindow(), nullptr);
    EXPECT_FALSE(log().Contains(kw::LogLevel::Info, "开始防沉迷"));
}

TEST_F(TapTapStartTest, SettingsComeFromThePlatformFileWithSafeDefaults) {
    const auto s = TapTapSettings::FromText(
        R"({"IsChina": true, "TapTap": {"ClientId": "c", "ClientToken": "t", "ServerUrl": "https://s", "AntiAddictionGameId": "g"}})",
        "t");
    EXPECT_TRUE(s.isChina);
    EXPECT_EQ(s.sdk.clientId, "c");
    EXPECT_EQ(s.sdk.clientToken, "t");
    EXPECT_EQ(s.sdk.serverUrl, "https://s");
    // The text names no region, so this is the default.
    EXPECT_EQ(s.sdk.region, 0);
    const auto anti = s.AntiConfig();
    EXPECT_EQ(anti.gameId, "g");
    EXPECT_FALSE(anti.useTapLogin);
    EXPECT_FALSE(anti.showSwitchAccount);
    // An absent key, a value of the wrong type and text that is not JSON must each leave the
    // mainland setting off.
    for (const char* text : {"{}", R"({"IsChina": "yes"})", "not json"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TapTapSettings::FromText(text, "t").isChina);
    }
}

TEST_F(TapTapStartTest, TheMainlandStartUpInitialisesTheKitAndAnAdultEntersOnce) {
    Battle* battle = BootChina();
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(GameBase::Instance()->IsChina);
    const TapTapSettings shipped = TapTapSettings::FromFile(TapTapSettings::DefaultPath());
    ASSERT_TRUE(kw::TapSdk::Initialised());
    EXPECT_EQ(kw::TapSdk::Config().clientId, shipped.sdk.clientId);
    EXPECT_EQ(kw::TapSdk::Config().serverUrl, shipped.sdk.serverUrl);
    EXPECT_EQ(kw::AntiAddictionKit::Config().gameId, shipped.antiGameId);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "初始化防沉迷模块"));
    // An empty token would be found at position 0 of every message and fail the search below for
    // the wrong reason, so it is ruled out first.
    ASSERT_FALSE(shipped.sdk.clientToken.empty());
    for (const auto& e : log().entries()) {
        EXPECT_EQ(e.message.find(shipped.sdk.clientToken), std::string::npos) << "the client token is a secret";
    }

    // The largest unsigned 64-bit value. Turned into text through a signed type it would read -1,
    // and the Birth lookup below would find nothing. It has to be set before the press, which
    // starts the check for this user.
    GameBase::Instance()->Account->set_uid(18446744073709551615ull);
    PressStart();
    EXPECT_FALSE(battle->Started()) << "the start button only starts the check";
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "开始防沉迷"));
    TypeAndConfirm(kAdult);
    EXPECT_TRUE(battle->Started());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "回调消息500"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "可以进行游戏"));
    // This line is expected with a successful answer too, as it is for each code in the table
    // test, so it does not mark a refusal.
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "出现异常"));
    EXPECT_TRUE(kw::AntiAddictionStore::Birth("18446744073709551615").has_value())
        << "the user id is the uid in decimal";

    // A second 500 starts nothing more: the offline time is credited once.
    const int64_t power = Power();
    GameBase::Instance()->OnAntiAddiction(kw::AntiAddictionKit::LoginSuccess, "again");
    EXPECT_EQ(Power(), power);
    EXPECT_TRUE(g_notices.empty());
}

TEST_F(TapTapStartTest, EveryAnswerCodeIsHandledAsTheTableSays) {
    Battle* battle = BootChina();
    ASSERT_NE(battle, nullptr);
    // Each row is an answer that must not start the battle. For 1030 the player gets a notice and
    // no extra log line is checked; for 9002 the closing line is logged and no notice is sent;
    // 4321 stands for a code without a case of its own and gives just the two common lines. One
    // boot serves all the rows, so the log and the notices are cleared before each.
    const struct {
        int code;
        const char* info;  // the log line of the code, if any
        bool notice;
    } cases[] = {
        {1001, "切换账号", false}, {1030, nullptr, true}, {1050, nullptr, true},
        {9002, "实名过程关闭", false}, {4321, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        log().Clear();
        g_notices.clear();
        GameBase::Instance()->OnAntiAddiction(c.code, "msg" + std::to_string(c.code));
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "回调消息" + std::to_string(c.code)));
        EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "出现异常msg" + std::to_string(c.code)));
        if (c.info) {
            EXPECT_TRUE(log().Contains(kw::LogLevel::Info, c.info));
        }
        EXPECT_FALSE(log().Contains(kw::LogLevel::Info, "可以进行游戏"));
        if (c.notice) {
            ASSERT_EQ(g_notices.size(), 1u);
            EXPECT_EQ(g_notices[0].text, "无法游玩");
            EXPECT_EQ(g_notices[0].type, eInfoType::normal);
        } else {
            EXPECT_TRUE(g_notices.empty());
        }
        EXPECT_FALSE(battle->Started());
    }
}

TEST_F(TapTapStartTest, AMinorOutsideTheHourStaysOnTheStartWindowAndMayTryAgain) {
    Battle* battle = BootChina();
    ASSERT_NE(battle, nullptr);
    PressStart();
    // The clock still shows the Wednesday afternoon from SetUp, so the number is accepted but play
    // is refused.
    TypeAndConfirm(kMinor);
    EXPECT_FALSE(battle->Started());
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].text, "无法游玩");

    // Five minutes past eight, inside the hour. The identity is already known, so the press alone
    // must start the battle.
    now = {2026, 12, 25, 20, 5, 0, 0};  // Friday's hour
    PressStart();
    EXPECT_EQ(kw::AntiAddictionKit::RealNameWindow(), nullptr) << "verified once";
    EXPECT_TRUE(battle->Started());
}

TEST_F(TapTapStartTest, ClosingTheRealNameWindowLeavesThePlayerOnTheStartWindow) {
    Battle* battle = BootChina();
    ASSERT_NE(battle, nullptr);
    PressStart();
    kw::AntiAddictionView* w = kw::AntiAddictionKit::RealNameWindow();
    ASSERT_NE(w, nullptr);
    w->CloseBtn->onClick.Invoke();
    // The same line that the table test expects for 9002, again without a notice.
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "实名过程关闭"));
    EXPECT_FALSE(battle->Started());
    EXPECT_TRUE(g_notices.empty());
    EXPECT_NE(UIManager::GetUI<StartUI>(), nullptr);
}

TEST_F(TapTapStartTest, TheHourEndingDuringPlayStopsTheGameAndTheNumberIsInNoFile) {
    now = {2026, 12, 26, 20, 59, 57, 0};  // Saturday, three seconds left
    Battle* battle = BootChina();
    ASSERT_NE(battle, nullptr);
    PressStart();
    TypeAndConfirm(kMinor);
    ASSERT_TRUE(battle->Started());
    // Two seconds at 60 frames a second: room for a one-second save tick, yet still inside the
    // hour. The clock is then set past 21:00 by hand.
    Frames(120);  // the tick saves the account
    now = {2026, 12, 26, 21, 0, 1, 0};
    Frames(2);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "回调消息1050"));
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_NE(kw::AntiAddictionKit::StopWindow(), nullptr);

    // All files under the data directory are joined, so the search does not depend on which store
    // wrote what. Finding the birth date first proves that the scan reaches the identity data;
    // without it the two checks for absence would also pass on an empty directory.
    std::string written;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir())) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        written += ss.str();
    }
    EXPECT_NE(written.find("2010-03-05"), std::string::npos) << "the birth date is kept";
    EXPECT_EQ(written.find(kMinor), std::string::npos);
    EXPECT_EQ(written.find("李四"), std::string::npos);
}

}  // namespace
}  // namespace kindwater::test
