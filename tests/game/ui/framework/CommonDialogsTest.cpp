/*
 * Exercises the confirm, tip, count, waiting and debug dialogs in a booted game by invoking their
 * buttons' click events directly. The outcomes are read from the dialog's own fields, from whether
 * UIManager still has it open, and from shared state: the account, the sound repeat blocks and the
 * log. Tests that touch items, buffs or merit first enter the main screen through EnterMain. Frame
 * time is simulated, so waits are counted in frames, 1/60 s each unless a step is given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Keyboard.h"
#include "engine/core/LogSink.h"
#include "src/audio/AudioManager.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/CommonConfirmUI.h"
#include "src/ui/framework/CommonTipUI.h"
#include "src/ui/framework/CountSelectUI.h"
#include "src/ui/framework/DebugUI.h"
#include "src/ui/framework/UIManager.h"
#include "src/ui/framework/WaitingUI.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

// The booted game with its shipped dialog templates.
class CommonDialogsTest : public kwtest::GameTest {
protected:
    void SetUp() override {
        kwtest::GameTest::SetUp();
        ASSERT_TRUE(BootToReady());
    }
    void TearDown() override {
        // The key handler is installed globally, so it is removed even when the test failed
        // halfway; otherwise F12 would stay bound in later tests.
        DebugUI::RemoveKey();
        kwtest::GameTest::TearDown();
    }
    // Whether the effect was played within its repeat block (0.15 s) just now.
    static bool Blocked(const std::string& id) {
        const auto& blocks = AudioManager::Instance()->m_audioSingleDict;
        const auto it = blocks.find(id);
        // The stored value is the time left. One frame of 1/60 s takes 0.15 down to about 0.133,
        // below 0.14, so only a sound started since the last frame counts.
        return it != blocks.end() && it->second > 0.14f;
    }
    // Lets every repeat block run out.
    void ClearSounds() { Frames(20); }

    // Starts the battle and runs frames until the main window exists, for at most 600 frames or 10
    // s. Returns null if it never appears, so callers assert on the result.
    MainUI* EnterMain() {
        // The first-run mark is cleared before the battle starts, so that the start goes by it.
        GameBase::Instance()->Account->set_first(false);
        Battle::Instance()->StartBattle();
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            if (MainUI* ui = UIManager::GetUI<MainUI>()) return ui;
        }
        return nullptr;
    }
};

TEST_F(CommonDialogsTest, ConfirmClosesOnlyWhenItsCallbackAgreesAndCancelAlwaysSounds) {
    CommonConfirmUI* ui = UIManager::OpenUI<CommonConfirmUI>();
    ASSERT_NE(ui, nullptr);
    // Opening the dialog makes this sound by itself, before any button is used.
    EXPECT_TRUE(Blocked("UI/refuse"));
    // Hidden on purpose: the check after SetupDialog then proves that the setup shows the button
    // again, rather than finding it visible from the start.
    ui->cancelBtn->gameObject()->SetActive(false);
    int oks = 0, cancels = 0;
    bool okAnswer = false, cancelAnswer = false;
    // The callbacks capture the answers by reference, so the test can change a reply later without
    // setting the dialog up again.
    EXPECT_EQ(ui->SetupDialog("Really?", [&] { ++oks; return okAnswer; }, [&] { ++cancels; return cancelAnswer; }), ui);
    EXPECT_EQ(ui->contentTxt->text, "Really?");
    EXPECT_TRUE(ui->cancelBtn->gameObject()->activeSelf());

    ui->okBtn->onClick.Invoke();
    // A refused OK leaves both the dialog and its callback in place, so a second click calls it
    // again and oks reaches 2.
    ui->okBtn->onClick.Invoke();
    EXPECT_EQ(oks, 2);
    EXPECT_TRUE(UIManager::CheckUI<CommonConfirmUI>());

    // Run out first, so that the block found below must come from this click and not from an
    // earlier one.
    ClearSounds();
    ui->cancelBtn->onClick.Invoke();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(UIManager::CheckUI<CommonConfirmUI>());
    EXPECT_TRUE(Blocked("UI/obj_pick"));

    ClearSounds();
    cancelAnswer = true;
    ui->cancelBtn->onClick.Invoke();
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(UIManager::CheckUI<CommonConfirmUI>());
    EXPECT_TRUE(Blocked("UI/obj_pick"));
    EXPECT_EQ(oks, 2);

    // OK answering true, and both buttons without callbacks, close it.
    for (int button = 0; button < 3; ++button) {
        // Round 0 clicks OK with a callback that answers true, round 1 clicks OK without
        // callbacks, and round 2 clicks Cancel without callbacks.
        SCOPED_TRACE(button);
        Frames(1);
        CommonConfirmUI* again = UIManager::OpenUI<CommonConfirmUI>();
        ASSERT_NE(again, nullptr);
        // Cancel answers false here, so the dialog can close only on OK's own answer.
        if (button == 0) again->SetupDialog("OK?", "Common/power", 0, [] { return true; }, [] { return false; });
        else again->SetupDialog("Plain");
        (button == 2 ? again->cancelBtn : again->okBtn)->onClick.Invoke();
        EXPECT_FALSE(UIManager::CheckUI<CommonConfirmUI>());
    }
}

TEST_F(CommonDialogsTest, TipShowsItsTextAndItsButtonCloses) {
    CommonTipUI* ui = UIManager::OpenUI<CommonTipUI>();
    ASSERT_NE(ui, nullptr);
    ui->SetUp("Saved.");
    EXPECT_EQ(ui->Title->text, "Saved.");
    ui->confirm->onClick.Invoke();
    EXPECT_FALSE(UIManager::CheckUI<CommonTipUI>());
}

TEST_F(CommonDialogsTest, CountSelectStaysWithinOneAndMax) {
    // The maximum is 5 in each case: plus at 5 stays 5, minus at 1 stays 1, while from 3 the
    // buttons give 4 and 2.
    const struct {
        int start;
        bool add;
        int expected;
    } cases[] = {{5, true, 5}, {1, false, 1}, {3, true, 4}, {3, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.add ? " +" : " -"));
        CountSelectUI* ui = UIManager::OpenUI<CountSelectUI>();
        ASSERT_NE(ui, nullptr);
        ui->SetUp("item", 5, {});
        EXPECT_EQ(ui->slider->maxValue(), 5.f);
        ui->slider->SetValue(static_cast<float>(c.start));
        // Moving the slider alone updates the count; nothing else has set it.
        EXPECT_EQ(ui->count, c.start);
        // Removes any block left by opening or by the slider, so the click sound checked below
        // belongs to the button.
        ClearSounds();
        (c.add ? ui->AddBtn : ui->ReduceBtn)->onClick.Invoke();
        // Count, slider and label must agree after a step, also when the step was stopped at a
        // limit.
        EXPECT_EQ(ui->count, c.expected);
        EXPECT_EQ(ui->slider->value(), static_cast<float>(c.expected));
        EXPECT_EQ(ui->CountText->text, std::to_string(c.expected));
        EXPECT_TRUE(Blocked("UI/click"));
        UIManager::CloseUI<CountSelectUI>();
        Frames(1);
    }
}

TEST_F(CommonDialogsTest, CountSelectHandsTheCountOverOnSureOnlyAndOnce) {
    std::vector<int32_t> chosen;
    CountSelectUI* ui = UIManager::OpenUI<CountSelectUI>();
    ASSERT_NE(ui, nullptr);
    ui->SetUp("item", 9, [&](int32_t n) { chosen.push_back(n); });
    ui->slider->SetValue(4);
    ui->SureBtn->onClick.Invoke();
    EXPECT_EQ(chosen, std::vector<int32_t>{4});
    // The callback is dropped once it has been called, so one opening cannot hand over its count
    // twice.
    EXPECT_EQ(ui->action, nullptr);
    EXPECT_FALSE(UIManager::CheckUI<CountSelectUI>());

    Frames(1);
    ui = UIManager::OpenUI<CountSelectUI>();
    ASSERT_NE(ui, nullptr);
    ui->SetUp("item", 9, [&](int32_t n) { chosen.push_back(n); });
    ui->CloseBtn->onClick.Invoke();
    // Closing hands nothing over: the list still holds just the 4 from the first opening.
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_FALSE(UIManager::CheckUI<CountSelectUI>());

    // A max below 1 still offers 1, never 0.
    Frames(1);
    ui = UIManager::OpenUI<CountSelectUI>();
    ui->SetUp("item", 0, [&](int32_t n) { chosen.push_back(n); });
    // With the maximum given as 0, minus must not take the count from 1 to 0, so Sure hands over
    // 1.
    ui->ReduceBtn->onClick.Invoke();
    ui->SureBtn->onClick.Invoke();
    EXPECT_EQ(chosen, (std::vector<int32_t>{4, 1}));
}

TEST_F(CommonDialogsTest, WaitingClosesInTheFirstFrameAfterItsTimeAndWarnsOnce) {
    // The second round shows that a reopened window counts from zero again and gives its own
    // warning.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        log().Clear();
        WaitingUI* ui = UIManager::OpenUI<WaitingUI>();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->MaxTime, 8.f);
        EXPECT_EQ(ui->currentTime, 0.f);
        // Sixteen steps of 0.5 add up to exactly 8 in floating point, so this pins the limit
        // itself as still open. The next step, at 8.5 s, closes it.
        Frames(16, 0.5f);  // exactly 8 s: not yet over
        EXPECT_TRUE(UIManager::CheckUI<WaitingUI>());
        EXPECT_EQ(log().Count(kw::LogLevel::Warning, WaitingUI::kTimeOutWarning), 0);
        Frames(1, 0.5f);
        EXPECT_FALSE(UIManager::CheckUI<WaitingUI>());
        // Further frames after the close must not log the warning a second time.
        Frames(5, 0.5f);
        EXPECT_EQ(log().Count(kw::LogLevel::Warning, WaitingUI::kTimeOutWarning), 1);
    }
    // Closed by its opener in time: no warning.
    log().Clear();
    UIManager::OpenUI<WaitingUI>();
    Frames(4, 0.5f);
    UIManager::CloseUI<WaitingUI>();
    // Ten more seconds go well past the limit, so a timer that survived the close would show up as
    // a warning.
    Frames(20, 0.5f);
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, WaitingUI::kTimeOutWarning), 0);
}

TEST_F(CommonDialogsTest, F12OpensTheDebugWindowOnlyOnceItsKeyIsInstalled) {
    // Press reports whether a handler took the key; before the install there is none for F12.
    EXPECT_FALSE(kw::Keyboard::Press(kw::Key::F12));
    Frames(1);
    EXPECT_FALSE(UIManager::CheckUI<DebugUI>());
    DebugUI::InstallKey();
    EXPECT_TRUE(kw::Keyboard::Press(kw::Key::F12));
    EXPECT_TRUE(UIManager::CheckUI<DebugUI>());
    Frames(1);
    // The same key closes the window when it is already open.
    EXPECT_TRUE(kw::Keyboard::Press(kw::Key::F12));
    EXPECT_FALSE(UIManager::CheckUI<DebugUI>());
}

TEST_F(CommonDialogsTest, DebugNumThatIsNotAWholeNumberChangesNothing) {
    MainUI* main = EnterMain();
    ASSERT_NE(main, nullptr);
    GameBase* root = GameBase::Instance();
    // A real item ID, so that the number is the one thing that can make the grant fail.
    const std::string itemId = ConfigManager::GetConfigList<ItemCfg>().front()->ID;
    // Covers empty, letters, a fraction, trailing letters, one more than the largest 32-bit signed
    // value, a sign split from its digit, and hexadecimal.
    for (const char* bad : {"", "abc", "1.5", "12x", "2147483648", "- 3", "0x10"}) {
        SCOPED_TRACE(bad);
        for (int action = 0; action < 3; ++action) {
            DebugUI* ui = UIManager::OpenUI<DebugUI>();
            ASSERT_NE(ui, nullptr);
            ui->Input->SetText(itemId);
            ui->Num->SetText(bad);
            // All three amounts are taken before the click and compared after it, so a button that
            // changed the wrong one is caught too.
            const int64_t power = root->GetRes(Battle::ResType_power);
            const int64_t merits = root->GetRes(Battle::ResType_merits);
            const int items = root->Account->items_size();
            kw::Button* button = action == 0 ? ui->AddItem.Get() : action == 1 ? ui->AddPower.Get() : ui->AddMerit.Get();
            button->onClick.Invoke();
            EXPECT_EQ(root->GetRes(Battle::ResType_power), power);
            EXPECT_EQ(root->GetRes(Battle::ResType_merits), merits);
            EXPECT_EQ(root->Account->items_size(), items);
            // A refused entry leaves the window open; an accepted one closes it, as the grant test
            // below checks.
            EXPECT_TRUE(UIManager::CheckUI<DebugUI>());
            UIManager::CloseUI<DebugUI>();
            Frames(1);
        }
    }
}

TEST_F(CommonDialogsTest, DebugGrantsItemsBuffsPowerAndMerit) {
    MainUI* main = EnterMain();
    ASSERT_NE(main, nullptr);
    GameBase* root = GameBase::Instance();
    Battle* battle = Battle::Instance();
    // Opens the window with both fields filled and returns it, so a button can be clicked in the
    // same expression. The frame run first separates it from the previous window's close.
    auto open = [&](const std::string& input, const std::string& num) {
        Frames(1);
        DebugUI* ui = UIManager::OpenUI<DebugUI>();
        ui->Input->SetText(input);
        ui->Num->SetText(num);
        return ui;
    };

    const std::string itemId = ConfigManager::GetConfigList<ItemCfg>().front()->ID;
    const int items = root->Account->items_size();
    const int32_t slots = main->GetBag().Slots().Count();
    // Blanks around the number and a leading plus are accepted.
    open(itemId, " 3 ")->AddItem->onClick.Invoke();
    open(itemId, "+2")->AddItem->onClick.Invoke();
    // Two grants of the same item make two entries with their own uid instead of one stack of 5.
    // They are appended, so the first lies at the old size.
    ASSERT_EQ(root->Account->items_size(), items + 2);
    const auto& a = root->Account->items(items);
    const auto& b = root->Account->items(items + 1);
    EXPECT_EQ(a.id(), itemId);
    EXPECT_EQ(a.num(), 3);
    EXPECT_EQ(b.num(), 2);
    EXPECT_NE(a.uid(), b.uid());
    EXPECT_EQ(main->GetBag().Slots().Count(), slots + 2);
    EXPECT_FALSE(UIManager::CheckUI<DebugUI>());

    // An item the tables do not know, or a stack of none, is refused.
    for (const auto& [id, num] : {std::pair{std::string("no-such-item"), "1"}, std::pair{itemId, "0"}}) {
        // Both refusals leave the account as it was and the window open, which is why it is closed
        // by hand below.
        open(id, num)->AddItem->onClick.Invoke();
        EXPECT_EQ(root->Account->items_size(), items + 2);
        EXPECT_TRUE(UIManager::CheckUI<DebugUI>());
        UIManager::CloseUI<DebugUI>();
    }

    const std::string buffId = ConfigManager::GetConfigList<BuffCfg>().front()->ID;
    // The number field is empty here: granting a buff does not depend on it.
    open(buffId, "")->AddBuff->onClick.Invoke();
    EXPECT_NE(main->FindBuff(buffId), nullptr);
    EXPECT_FALSE(UIManager::CheckUI<DebugUI>());

    const int64_t power = root->GetRes(Battle::ResType_power);
    // A negative amount is a whole number too, so it passes and takes power away.
    open("", "-7")->AddPower->onClick.Invoke();
    EXPECT_EQ(root->GetRes(Battle::ResType_power), power - 7);

    // Enough merit for the next title moves the title up.
    const LevelCfg* next = battle->NextMerit;
    ASSERT_NE(next, nullptr);
    const int64_t merits = root->GetRes(Battle::ResType_merits);
    // Grants exactly what is lacking: with 40 merits and a title at 100 it enters "60". Landing on
    // the threshold is enough. The target was read beforehand because the grant moves the current
    // title on to it.
    open("", std::to_string(next->Merits - merits))->AddMerit->onClick.Invoke();
    EXPECT_EQ(root->GetRes(Battle::ResType_merits), next->Merits);
    EXPECT_EQ(battle->CurrentMerit, next);
    EXPECT_FALSE(UIManager::CheckUI<DebugUI>());
}

}  // namespace
}  // namespace kindwater
