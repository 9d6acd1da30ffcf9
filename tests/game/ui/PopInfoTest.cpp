/*
 * Follows a notice from its message to the screen in a booted game. A message sent through
 * MsgManager reaches PopInfoSystem, which opens the window and lays out the waiting notices one
 * after another from a single routine; the window closes after a quiet spell. Cases advance time
 * in frames and check the waiting list, the routine handle, the window and the pooled items. A
 * second fixture writes a broken save before the boot, since the notice it expects is raised
 * during start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "src/core/PlayerManager.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/res/AtlasManager.h"
#include "src/res/PoolManager.h"
#include "src/save/AccountDataExtend.h"
#include "src/ui/framework/EventPasser.h"
#include "src/ui/framework/PopInfoSystem.h"
#include "src/ui/framework/PopInfoUI.h"
#include "src/ui/framework/PopInfoUIItem.h"
#include "src/ui/framework/UIManager.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

class PopInfoTest : public kwtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(BootToReady());
        // The aspect is looked up on the player manager's container, so this has to come after the
        // boot.
        system = PlayerManager::Instance()->container()->GetAspect<PopInfoSystem>();
        ASSERT_TRUE(system) << "the notices are an aspect of the player manager, under their type name";
    }

    // Goes through the message, not the system's own methods, so the subscription is tested as
    // well.
    static void Send(const std::string& text) {
        MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, text, eInfoType::normal);
    }
    // Null when the window is not open, which is how the cases tell that it has closed.
    static PopInfoUI* Window() { return UIManager::GetUI<PopInfoUI>(); }
    // The texts of the notices on screen, top to bottom.
    static std::vector<std::string> Shown() {
        std::vector<std::string> out;
        PopInfoUI* ui = Window();
        // A closed window and an open one without notices both give an empty list, so cases check
        // Window() as well where the difference matters.
        if (!ui || !ui->Node) return out;
        for (int i = 0; i < ui->Node->childCount(); ++i) {
            kw::GameObject* go = ui->Node->GetChild(i)->gameObject();
            auto* item = go->GetComponent<PopInfoUIItem>();
            // Finished items can remain as inactive objects, so only those active in the hierarchy
            // count as shown.
            if (item && go->activeInHierarchy() && item->Str) out.push_back(item->Str->text);
        }
        return out;
    }
    // Turns seconds into whole frames at 60 a second. The cast cuts off the fraction, so 0.5 is
    // added to round to the nearest: 0.3 s gives 18 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    std::shared_ptr<PopInfoSystem> system;
};

TEST_F(PopInfoTest, ThreeNoticesOfOneFrameMakeOneBatchAndTheWindowClosesAfterTheQuietSpell) {
    Send("一");
    Send("二");
    Send("三");
    PopInfoUI* ui = Window();
    ASSERT_TRUE(ui) << "the first notice opens the window";
    // Kept to show below that the same routine served all three notices.
    const kw::RoutineHandle coro = system->Coro;
    EXPECT_TRUE(system->Showing());
    ASSERT_TRUE(ui->Bg);
    EXPECT_TRUE(ui->Bg->gameObject()->activeSelf());

    // Delay apart, in their order, by the one routine.
    Frames(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"一"}));
    Seconds(ui->Delay);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"一", "二"}));
    Seconds(ui->Delay);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"一", "二", "三"}));
    EXPECT_EQ(system->Coro, coro);
    EXPECT_TRUE(system->List.empty());

    // Third laid out at 2 × Delay, then its pause and 2.5 s of quiet.
    const float closesAt = 3 * ui->Delay + PopInfoUI::QuietTime;
    // Two delays have already passed, so they are taken off. The checks fall 0.15 s before the
    // expected closing and, after 0.3 s more, 0.15 s behind it, which leaves room for rounding to
    // frames.
    Seconds(closesAt - 2 * ui->Delay - 0.15f);
    EXPECT_EQ(Window(), ui) << "still open just before the quiet spell ends";
    EXPECT_TRUE(Shown().empty()) << "the items' own lifetime is shorter than the quiet spell";
    Seconds(0.3f);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(system->Showing());
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
}

TEST_F(PopInfoTest, NoticeDuringTheQuietSpellIsASecondBatchOfTheSameWindow) {
    Send("first");
    PopInfoUI* ui = Window();
    ASSERT_TRUE(ui);
    const kw::RoutineHandle coro = system->Coro;
    // Well inside the quiet spell, so the window and its routine are still there when the second
    // notice arrives.
    Seconds(1.f);

    Send("second");
    EXPECT_EQ(Window(), ui);
    EXPECT_EQ(system->Coro, coro) << "no second routine";
    Frames(2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"first", "second"}));

    // The window stays for the quiet spell after the second batch, not the first.
    Seconds(ui->Delay + PopInfoUI::QuietTime - 0.2f);
    // Counted from the first notice, the quiet spell would have ended about 0.8 s before this
    // check.
    EXPECT_EQ(Window(), ui);
    Seconds(0.4f);
    EXPECT_EQ(Window(), nullptr);

    // After the window closed a new notice opens a fresh one.
    Frames(1);
    Send("third");
    ASSERT_TRUE(Window());
    // A different handle shows that the old routine was not picked up again for the new window.
    EXPECT_NE(system->Coro, coro);
    Frames(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"third"}));
}

TEST_F(PopInfoTest, NoticeStillShowsAfterItsWindowWasClosedFromOutside) {
    Send("before");
    ASSERT_TRUE(Window());
    // This takes the window away without the notice system asking for it. If the system went on
    // believing it was showing, the next notice would wait for a window that is gone.
    UIManager::Instance()->CloseAllUI();
    Frames(2);
    ASSERT_EQ(Window(), nullptr);

    Send("after");
    ASSERT_TRUE(Window());
    Frames(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"after"}));
}

TEST_F(PopInfoTest, TapClearsTheNoticesAndReachesTheButtonBelow) {
    Send("tap me away");
    PopInfoUI* ui = Window();
    ASSERT_TRUE(ui && ui->Bg);
    Frames(1);
    ASSERT_EQ(Shown().size(), 1u);

    // A button behind the tap catcher, filling the window.
    kw::GameObject* go = kw::GameObject::Create("Below", ui->transform(), kw::TransformKind::Rect);
    auto* rt = go->transform()->AsRect();
    // Corner anchors with a zero size delta stretch the button over its whole parent, whatever the
    // screen size.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    // The first sibling is drawn behind the others, so the tap catcher is hit first and has to
    // pass the tap on.
    go->transform()->SetAsFirstSibling();
    go->AddComponent<kw::Image>();
    int clicks = 0;
    go->AddComponent<kw::Button>()->onClick.AddListener([&] { ++clicks; });
    Frames(1);

    kw::EventSystem* es = kw::EventSystem::current();
    ASSERT_TRUE(es);
    kw::PointerSample s;
    s.position = {kw::Screen::width() / 2.f, kw::Screen::height() / 2.f};
    s.phase = kw::PointerSample::Phase::Down;
    es->ProcessSample(s);
    s.phase = kw::PointerSample::Phase::Up;
    es->ProcessSample(s);

    // One tap does both jobs: it clicks the button exactly once and hides the catcher at once,
    // while the items need one more frame to go.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui->Bg->gameObject()->activeSelf());
    Frames(1);
    EXPECT_TRUE(Shown().empty()) << "every item leaves on the frame after the tap";
    // The item went back to the pool instead of being destroyed.
    EXPECT_EQ(PoolManager::Instance()->MessageTip->IdleCount(PopInfoUI::ItemPath), 1);

    // The next notice shows the catcher again and reuses the pooled item.
    Send("again");
    EXPECT_TRUE(ui->Bg->gameObject()->activeSelf());
    // It waits for the pause after the first item, then makes the next batch.
    Seconds(ui->Delay);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"again"}));
    // No idle item is left, because the pooled one was taken out again.
    EXPECT_EQ(PoolManager::Instance()->MessageTip->IdleCount(PopInfoUI::ItemPath), 0);
}

TEST_F(PopInfoTest, IconOnlyFromASpriteAndTextOnlyNoticesHideIt) {
    MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO_TXT, "plain", eInfoType::error);
    // An object that is no sprite is ignored.
    kw::GameObject* notSprite = kw::GameObject::Create("NotASprite");
    MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, "odd", notSprite, eInfoType::good);
    Frames(1);
    // Gives the second notice time to be laid out after the pause that follows the first.
    Seconds(0.3f);
    PopInfoUI* ui = Window();
    ASSERT_TRUE(ui);
    std::vector<PopInfoUIItem*> items = ui->gameObject()->GetComponentsInChildren<PopInfoUIItem>();
    ASSERT_EQ(items.size(), 2u);
    // Both ways of having no icon must end alike: a message without an icon argument, and one
    // whose object is not a sprite.
    for (PopInfoUIItem* item : items) {
        ASSERT_TRUE(item->Icon);
        EXPECT_FALSE(item->Icon->gameObject()->activeSelf());
    }

    // A sprite is shown before the text; the reused item hides it again for a plain notice.
    kw::Sprite* carp = AtlasManager::GetSprite("Items/carp");
    ASSERT_TRUE(carp);
    MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, "carp", carp, eInfoType::good);
    Seconds(0.5f);
    // Other items may be under the window too, so the right one is found by its text. The flag
    // stays false if there is none, so a missing item fails the case as well.
    bool shownWithIcon = false;
    for (PopInfoUIItem* item : ui->gameObject()->GetComponentsInChildren<PopInfoUIItem>())
        if (item->Str->text == "carp") {
            shownWithIcon = item->Icon->gameObject()->activeSelf() && item->Icon->sprite() == carp;
        }
    EXPECT_TRUE(shownWithIcon);
}

// Does not boot in SetUp(), unlike the fixture above, so that the case can put a save file in
// place first.
class PopInfoCorruptSaveTest : public kwtest::GameTest {
protected:
    void TearDown() override {
        // The hook is static and would outlive the case, so it is cleared before the game is torn
        // down.
        AccountDataExtend::OnCorruptSave = nullptr;
        GameTest::TearDown();
    }
};

TEST_F(PopInfoCorruptSaveTest, AnUndecodableSaveAtStartUpIsToldToThePlayer) {
    const std::string saves = dataDir() + "/saves/Saves";
    // An ofstream creates a file but no folders, so the path has to exist first.
    std::filesystem::create_directories(saves);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the boot reads it.
    std::ofstream(saves + "/save.dat") << "not a save at all";

    ASSERT_TRUE(BootToReady());
    Frames(2);
    auto* ui = UIManager::GetUI<PopInfoUI>();
    ASSERT_TRUE(ui) << "the notice window is open";
    std::vector<std::string> texts;
    for (PopInfoUIItem* item : ui->gameObject()->GetComponentsInChildren<PopInfoUIItem>()) texts.push_back(item->Str->text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], kw::Localization::Translate("Notice.SaveCorrupt"));
    EXPECT_NE(texts[0], "Notice.SaveCorrupt") << "the term is in the table";
}

}  // namespace
}  // namespace kindwater
