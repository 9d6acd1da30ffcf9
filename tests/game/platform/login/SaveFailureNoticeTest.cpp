/*
 * Plays a battle while file writes fail with a full disk and checks what the player is told. The
 * failing calls are swapped in through DurableFile after boot, several save ticks run against
 * them, then the normal calls return and the next tick must save. The notices are read from the
 * pop-up items on screen, and the log tells how often the failure was announced.
 */
#include <gtest/gtest.h>

#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/save/DurableFile.h"
#include "src/save/GameDataManager.h"
#include "src/ui/framework/PopInfoUI.h"
#include "src/ui/framework/PopInfoUIItem.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/save/FaultyFileCalls.h"
#include "tests/support/GameTest.h"

namespace {
using namespace kindwater;

class SaveFailureNoticeTest : public kwtest::GameTest {
protected:
    // An ASSERT can leave the test before it restores the calls itself. DurableFile would then
    // keep a pointer to a stack object that is gone.
    void TearDown() override {
        DurableFile::SetCalls(nullptr);
        GameTest::TearDown();
    }
    std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        if (auto* ui = UIManager::GetUI<PopInfoUI>())
            for (PopInfoUIItem* item : ui->gameObject()->GetComponentsInChildren<PopInfoUIItem>())
                texts.push_back(item->Str->text);
        return texts;
    }
};

// A full disk during play: the game plays on, the player sees the notice once through the
// pop-up notices, and once the disk has room again the next tick's save goes through.
TEST_F(SaveFailureNoticeTest, AFullDiskDuringPlayIsShownOnceAndTheNextGoodTickSaves) {
    GameDataManager::ResetInstance();
    ASSERT_TRUE(BootToReady());
    kwtest::FaultyFileCalls full;
    full.step = kwtest::FaultyFileCalls::Step::Write;
    full.error = ENOSPC;
    DurableFile::SetCalls(&full);
    Battle::Instance()->StartBattle();
    Frames(70);  // the first tick's save fails

    const std::string text = kw::Localization::Translate("Notice.SaveFailed");
    ASSERT_NE(text, "Notice.SaveFailed") << "the term is in the table";
    const auto shown = Notices();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), text), 1);
    Frames(3 * 60);
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "Notice to the player: " + text), 1) << "told once, not every second";
    EXPECT_TRUE(GameDataManager::Instance()->SaveFailing("save"));
    // 70 and 180 frames make 250, a little over 4 s at 60 frames a second. That covers four
    // one-second ticks, each of which must reach the faulty calls.
    EXPECT_GE(full.calls, 4) << "every tick tries again";

    DurableFile::SetCalls(nullptr);
    // 70 frames again span one whole tick with ten frames to spare.
    Frames(70);
    EXPECT_FALSE(GameDataManager::Instance()->SaveFailing("save"));
    EXPECT_TRUE(DurableFile::Exists(GameDataManager::SaveFilePath("save")));
    const auto after = Notices();
    EXPECT_NE(std::find(after.begin(), after.end(), kw::Localization::Translate("Notice.SaveResumed")), after.end());
}

}  // namespace
