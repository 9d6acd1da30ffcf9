// The Escape key over the game's own windows: it dismisses what a click on the background
// would, never the tutorial's screen, and over the start and main windows it asks to quit.
#include <gtest/gtest.h>

#include "engine/core/Keyboard.h"
#include "engine/core/Application.h"
#include "src/gameplay/BuffInfoUI.h"
#include "src/gameplay/GuideUI.h"
#include "src/gameplay/MapSelectUI.h"
#include "src/gameplay/StartUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

class EscapeDialogsTest : public BattleFixture {
protected:
    static bool Escape() { return kw::Keyboard::Press(kw::Key::Escape); }
};

TEST_F(EscapeDialogsTest, ClosesTheDialogsABackgroundClickClosesAndAsksOverTheStartWindow) {
    ASSERT_NE(Boot(), nullptr);
    ASSERT_TRUE(UIManager::CheckUI<StartUI>());

    ASSERT_NE(UIManager::OpenUI<MapSelectUI>(), nullptr);
    ASSERT_NE(UIManager::OpenUI<BuffInfoUI>(), nullptr);
    Frames(2);
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(UIManager::CheckUI<BuffInfoUI>()) << "the buff detail, on top, goes first";
    EXPECT_TRUE(UIManager::CheckUI<MapSelectUI>());
    Frames(1);
    Escape();
    EXPECT_FALSE(UIManager::CheckUI<MapSelectUI>());
    EXPECT_TRUE(UIManager::CheckUI<StartUI>());
    EXPECT_FALSE(kw::Application::isQuitRequested());

    Frames(1);
    Escape();  // over the start window: the question
    EXPECT_FALSE(kw::Application::isQuitRequested());
    EXPECT_TRUE(UIManager::CheckUI<StartUI>());
    Frames(30);
    Escape();
    EXPECT_TRUE(kw::Application::isQuitRequested());
}

TEST_F(EscapeDialogsTest, TheTutorialKeepsTheDialogUnderItOpen) {
    ASSERT_NE(Boot(), nullptr);
    ASSERT_NE(UIManager::OpenUI<MapSelectUI>(), nullptr);
    ASSERT_NE(UIManager::OpenUI<GuideUI>(), nullptr);
    Frames(2);
    Escape();
    EXPECT_TRUE(UIManager::CheckUI<MapSelectUI>()) << "its step points into the map choice";
    EXPECT_TRUE(UIManager::CheckUI<GuideUI>());
    EXPECT_FALSE(kw::Application::isQuitRequested());
}

}  // namespace
}  // namespace kindwater::test
