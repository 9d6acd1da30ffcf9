/*
 * Checks identity numbers, the hours in which minors may play, and the kit that joins both to a
 * real-name window, a stop window and a store of verified players. The kit tests drive a settable
 * clock, type into the window's own fields, press its buttons and compare the answer codes
 * collected by the callback. Startup opens the window for an unknown player or answers at once for
 * a known one; EnterGame then precedes the frames in which play can be stopped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/services/AntiAddictionKit.h"
#include "engine/services/AntiAddictionRules.h"
#include "engine/services/AntiAddictionStore.h"
#include "engine/services/AntiAddictionView.h"
#include "engine/services/ResidentId.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace kw {
namespace {

// Sound numbers, their check characters worked out apart from the code under test with the
// MOD 11-2 weights.
constexpr const char* kAdult1949 = "11010519491231002X";
// Digits 7 to 14 are the birth date, here 1 January 1990, which makes the holder 36 on the test
// clock's days in December 2026.
constexpr const char* kAdult1990 = "110101199001011237";
// Born on 5 March 2010, so 16 in December 2026 and subject to the rules for minors.
constexpr const char* kMinor2010 = "110101201003051232";

// The time defaults to noon; birth dates are compared at midnight, so they pass 0 as the hour.
DateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) { return DateTime{y, mo, d, h, mi, s}; }

// One number may have several faults, but one is reported, and the birth date comes ahead of the
// check character. The 30 February row ends in 4 where the weights give 6, yet its fault is
// BirthDate. The date today is passed in, so the row born after it does not depend on the
// machine's clock.
TEST(ResidentIdTest, FormBirthDateAndCheckCharacterAreEachChecked) {
    const DateTime today = At(2026, 12, 25);
    const struct {
        std::string number;
        ResidentId::Fault fault;
    } cases[] = {
        {kAdult1949, ResidentId::Fault::None},
        {"11010519491231002x", ResidentId::Fault::None},  // a lower-case x is the same character
        {"440524188001010014", ResidentId::Fault::BirthDate},  // 1880: before any living holder
        {kAdult1990, ResidentId::Fault::None},
        {kMinor2010, ResidentId::Fault::None},
        {"110101199001011230", ResidentId::Fault::CheckCharacter},
        {"11010519491231002Y", ResidentId::Fault::Form},
        {"110105194912310029", ResidentId::Fault::CheckCharacter},
        {"1101051949123100X", ResidentId::Fault::Form},  // 17 characters
        {"11010519491231002X1", ResidentId::Fault::Form},
        {"010105194912310020", ResidentId::Fault::Form},  // no region starts with 0
        {"11010A19491231002X", ResidentId::Fault::Form},
        {"", ResidentId::Fault::Form},
        {"110101199002301234", ResidentId::Fault::BirthDate},  // 30 February
        {"110101199013011234", ResidentId::Fault::BirthDate},  // month 13
        {"110101202712251234", ResidentId::Fault::BirthDate},  // born after today
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ResidentId::Check(c.number, today).fault, c.fault);
    }
    const auto ok = ResidentId::Check(kMinor2010, today);
    EXPECT_EQ(ok.birth, At(2010, 3, 5, 0));
    // Takes the 17 digits before the check character; with only 16 it returns the null character,
    // not the digit 0.
    EXPECT_EQ(ResidentId::CheckCharacter("11010519491231002"), 'X');
    EXPECT_EQ(ResidentId::CheckCharacter("1101051949123100"), 0);
}

// Age goes up on the birthday itself: 17 on 4 March 2028 and 18 on 5 March. The hour includes
// 20:00:00 and excludes 21:00:00, and a holiday opens it on a weekday too.
TEST(AntiAddictionRulesTest, MinorsPlayOnlyFromEightToNineOnLongDays) {
    const DateTime birth = At(2010, 3, 5, 0);
    EXPECT_EQ(AntiAddictionRules::AgeOn(birth, At(2028, 3, 4)), 17);
    EXPECT_EQ(AntiAddictionRules::AgeOn(birth, At(2028, 3, 5)), 18);
    const struct {
        DateTime now;
        bool may;
    } cases[] = {
        {At(2026, 12, 25, 20, 0, 0), true},    // Friday
        {At(2026, 12, 26, 20, 59, 59), true},  // Saturday
        {At(2026, 12, 27, 20, 30), true},      // Sunday
        {At(2026, 12, 25, 19, 59, 59), false},
        {At(2026, 12, 25, 21, 0, 0), false},
        {At(2026, 12, 23, 20, 30), false},  // Wednesday
        {At(2026, 10, 7, 20, 30), true},    // a Wednesday of the national holiday
        {At(2026, 10, 8, 20, 30), false},   // the Thursday after it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.ToString());
        EXPECT_EQ(AntiAddictionRules::MinorMayPlayAt(c.now), c.may);
    }
    // One minute before 21:00 leaves 60 seconds; a day without a playing hour leaves 0.
    EXPECT_EQ(AntiAddictionRules::MinorSecondsLeft(At(2026, 12, 25, 20, 59, 0)), 60);
    EXPECT_EQ(AntiAddictionRules::MinorSecondsLeft(At(2026, 12, 23, 20, 30)), 0);
}

// Gives each test a freshly reset kit, a clock that reads the now field and a list of the answers.
// Frames do not move that clock: time changes only when a test assigns now. Both lambdas capture
// the fixture, so they may run only while it lives.
class AntiAddictionKitTest : public kwtest::EngineTest {
protected:
    // The kit's state is static, so it is reset before Init, and the clock is in place before the
    // kit is first used.
    void SetUp() override {
        kwtest::EngineTest::SetUp();
        AntiAddictionKit::Reset();
        Clock::SetSource([this] { return now; });
        AntiAddictionConfig config;
        config.gameId = "testgame0000000001";
        AntiAddictionKit::Init(config, [this](int code, const std::string& msg) { answers.emplace_back(code, msg); });
    }
    void TearDown() override {
        AntiAddictionKit::Reset();
        kwtest::EngineTest::TearDown();
    }

    // Drops the messages and keeps the codes in the order they arrived, so one comparison checks
    // both their number and their sequence.
    std::vector<int> Codes() const {
        std::vector<int> out;
        for (const auto& a : answers) out.push_back(a.first);
        return out;
    }

    // Every file under the data directory, read whole.
    std::string EverythingWritten() const {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir())) {
            if (!e.is_regular_file()) continue;
            // Binary mode keeps the bytes as written, so a search for a number or a name sees
            // exactly what is on disk.
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            all += ss.str();
        }
        return all;
    }

    // Passes the real-name step through the window's own fields and button.
    void VerifyThroughWindow(const std::string& number) {
        // Fetched anew on each call, since the window goes away after a successful check. A failed
        // assertion here leaves only this helper, and the calling test runs on.
        AntiAddictionView* w = AntiAddictionKit::RealNameWindow();
        ASSERT_NE(w, nullptr);
        w->NameInput->SetText("张三");
        w->IdInput->SetText(number);
        w->ConfirmBtn->onClick.Invoke();
    }

    DateTime now = At(2026, 12, 23, 15, 0);  // a Wednesday afternoon
    std::vector<std::pair<int, std::string>> answers;
};

TEST_F(AntiAddictionKitTest, AnAdultIsVerifiedOnceAndMayPlayAtAnyHour) {
    AntiAddictionKit::Startup("42");
    ASSERT_NE(AntiAddictionKit::RealNameWindow(), nullptr) << "an unknown player meets the real-name window";
    EXPECT_TRUE(answers.empty());
    VerifyThroughWindow(kAdult1990);
    EXPECT_EQ(AntiAddictionKit::RealNameWindow(), nullptr);
    EXPECT_EQ(Codes(), (std::vector<int>{AntiAddictionKit::LoginSuccess}));

    AntiAddictionKit::EnterGame();
    // Three in the morning is far outside the minors' hour, so a missing second answer shows that
    // the rule is not applied to adults.
    now = At(2026, 12, 24, 3, 0);
    Frames(3);
    EXPECT_EQ(Codes().size(), 1u) << "an adult is never stopped";

    // The next start knows the player: no window, the answer at once.
    AntiAddictionKit::Startup("42");
    EXPECT_EQ(AntiAddictionKit::RealNameWindow(), nullptr);
    EXPECT_EQ(Codes().back(), AntiAddictionKit::LoginSuccess);
    ASSERT_TRUE(AntiAddictionStore::Birth("42").has_value());
    EXPECT_EQ(*AntiAddictionStore::Birth("42"), At(1990, 1, 1, 0));
    // Another player on the same machine verifies for themselves.
    AntiAddictionKit::Startup("43");
    EXPECT_NE(AntiAddictionKit::RealNameWindow(), nullptr);
}

// The first answer refuses play, but the identity check itself has passed and is kept. That is why
// the second Startup, on Friday at 20:15, succeeds without the window being filled in again.
TEST_F(AntiAddictionKitTest, AMinorIsTurnedAwayOutsideTheHourAndLetInWithinIt) {
    AntiAddictionKit::Startup("7");
    VerifyThroughWindow(kMinor2010);
    EXPECT_EQ(Codes(), (std::vector<int>{AntiAddictionKit::PeriodRestrict}));

    now = At(2026, 12, 25, 20, 15);  // Friday evening
    AntiAddictionKit::Startup("7");
    EXPECT_EQ(Codes().back(), AntiAddictionKit::LoginSuccess);
}

TEST_F(AntiAddictionKitTest, TheHourEndingDuringPlayStopsItUntilTheGameIsClosed) {
    now = At(2026, 12, 26, 20, 59, 50);  // Saturday, ten seconds left
    AntiAddictionKit::Startup("7");
    VerifyThroughWindow(kMinor2010);
    ASSERT_EQ(Codes(), (std::vector<int>{AntiAddictionKit::LoginSuccess}));
    AntiAddictionKit::EnterGame();
    // The clock still reads 20:59:50 after these frames, so no limit is due yet.
    Frames(5);
    EXPECT_EQ(Codes().size(), 1u);

    now = At(2026, 12, 26, 21, 0, 0);
    // Several frames run past the end of the hour, to show that the limit is reported once and not
    // on each frame.
    Frames(5);
    EXPECT_EQ(Codes(), (std::vector<int>{AntiAddictionKit::LoginSuccess, AntiAddictionKit::DurationLimit}))
        << "1050 is answered once";
    AntiAddictionView* stop = AntiAddictionKit::StopWindow();
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(AntiAddictionKit::Stopped());
    EXPECT_EQ(stop->CloseBtn.Get(), nullptr) << "the stop window has no way back into play";

    now = At(2026, 12, 27, 20, 10);  // Sunday's hour: still stopped until the game is closed
    // Sunday 20:10 would let a minor in, but a stopped kit gives no new answer, so the count stays
    // at 2.
    AntiAddictionKit::Startup("7");
    EXPECT_EQ(Codes().size(), 2u);
    ASSERT_NE(stop->QuitBtn.Get(), nullptr);
    stop->QuitBtn->onClick.Invoke();
    EXPECT_TRUE(Application::isQuitRequested());
    // The quit request is global and would otherwise still be set for later tests.
    Application::ResetQuit();
}

// The number ends in 0 where its check character should be 7, so only that check fails. The second
// attempt swaps the faults: a sound number with an empty name. Neither produces an answer, so the
// player can correct the entry and try again.
TEST_F(AntiAddictionKitTest, ABadNumberKeepsTheWindowOpenAndSaysWhy) {
    AntiAddictionKit::Startup("9");
    VerifyThroughWindow("110101199001011230");
    AntiAddictionView* w = AntiAddictionKit::RealNameWindow();
    ASSERT_NE(w, nullptr) << "a bad check character is refused";
    EXPECT_TRUE(answers.empty());
    EXPECT_NE(w->Fault->text.find("校验位"), std::string::npos);
    EXPECT_FALSE(AntiAddictionStore::Birth("9").has_value());

    w->NameInput->SetText("");
    w->IdInput->SetText(kAdult1990);
    w->ConfirmBtn->onClick.Invoke();
    EXPECT_NE(AntiAddictionKit::RealNameWindow(), nullptr) << "a name is needed as well";
    EXPECT_TRUE(answers.empty());
}

// The number typed here is sound, so the missing store entry shows that typing alone saves nothing
// without the confirm button.
TEST_F(AntiAddictionKitTest, ClosingTheWindowAnswers9002AndKeepsNothing) {
    AntiAddictionKit::Startup("9");
    AntiAddictionView* w = AntiAddictionKit::RealNameWindow();
    ASSERT_NE(w, nullptr);
    w->IdInput->SetText(kAdult1990);
    w->CloseBtn->onClick.Invoke();
    EXPECT_EQ(Codes(), (std::vector<int>{AntiAddictionKit::RealNameStop}));
    EXPECT_EQ(AntiAddictionKit::RealNameWindow(), nullptr);
    EXPECT_FALSE(AntiAddictionStore::Birth("9").has_value());
    // Starting again brings the window back.
    AntiAddictionKit::Startup("9");
    EXPECT_NE(AntiAddictionKit::RealNameWindow(), nullptr);
}

TEST_F(AntiAddictionKitTest, TheIdentityNumberAndNameAreNeitherStoredNorLogged) {
    AntiAddictionKit::Startup("42");
    VerifyThroughWindow(kAdult1990);
    ASSERT_TRUE(AntiAddictionStore::Birth("42").has_value());
    const std::string written = EverythingWritten();
    // Without this check the searches below would also pass if nothing had been written at all.
    EXPECT_FALSE(written.empty()) << "the verified state is kept";
    EXPECT_EQ(written.find(kAdult1990), std::string::npos);
    EXPECT_EQ(written.find("张三"), std::string::npos);
    for (const auto& e : log().entries()) EXPECT_EQ(e.message.find(kAdult1990), std::string::npos) << e.message;
}

TEST_F(AntiAddictionKitTest, ABrokenStoreMeansVerifyingAgain) {
    // An output stream does not create folders, so the store's folder has to exist before the
    // broken file is written.
    std::filesystem::create_directories(std::filesystem::path(AntiAddictionStore::Path()).parent_path());
    std::ofstream(AntiAddictionStore::Path()) << "{ not json";
    AntiAddictionKit::Startup("42");
    EXPECT_NE(AntiAddictionKit::RealNameWindow(), nullptr);
    VerifyThroughWindow(kAdult1990);
    EXPECT_TRUE(AntiAddictionStore::Birth("42").has_value()) << "the broken file is replaced by a sound one";
}

}  // namespace
}  // namespace kw
