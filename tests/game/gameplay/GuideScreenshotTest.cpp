/*
 * Boots the game as a first play, opens the main window and checks that the tutorial overlay comes
 * up with it and that its first tip is really drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "src/gameplay/GuideUI.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// The first tutorial step over the main window, drawn by the real renderer offscreen.
class GuideScreenshotTest : public ScreenshotFixture {};

TEST_F(GuideScreenshotTest, FirstStepHighlightsTheChest) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    // Must be set before the main window opens, as the overlay is expected to come up with that
    // window.
    GameBase::Instance()->Account->set_first(true);
    battle->UpdateLevel();
    ASSERT_NE(UIManager::OpenUI<MainUI>(), nullptr);
    backend->PumpEvents();
    Frames(15);
    GuideUI* guide = UIManager::GetUI<GuideUI>();
    ASSERT_NE(guide, nullptr);

    EXPECT_TRUE(Shot("GuideStep1"));
    // A shot alone would pass with the tip missing, so the text is looked for as well.
    EXPECT_TRUE(Drew(kw::Localization::Translate("Guide.Step1")));
}

}  // namespace
}  // namespace kindwater::test
