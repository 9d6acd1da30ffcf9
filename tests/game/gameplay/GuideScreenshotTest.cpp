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
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

// The first tutorial step over the main window, drawn by the real renderer offscreen.
class GuideScreenshotTest : public BattleFixture {
protected:
    void TearDown() override {
        backend.reset();
        kw::TextService::Install(nullptr);
        kw::PointerInput::Clear();
        MainUI::Extend = {};
        BattleFixture::TearDown();
    }
    std::unique_ptr<kw::SdlBackend> backend;
};

TEST_F(GuideScreenshotTest, FirstStepHighlightsTheChest) {
    backend = kw::SdlBackend::Create({.headless = true});
    if (!backend) GTEST_SKIP() << "no offscreen SDL video here";
    backend->SetDrawListSource(&kw::UIRenderer::BuildDrawList);
    backend->AttachToEngine();
    MainUI::Extend = {};
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    GameBase::Instance()->Account->set_first(true);
    battle->UpdateLevel();
    ASSERT_NE(UIManager::OpenUI<MainUI>(), nullptr);
    backend->PumpEvents();
    Frames(15);
    GuideUI* guide = UIManager::GetUI<GuideUI>();
    ASSERT_NE(guide, nullptr);

    const std::string path = std::string(KINDWATER_BINARY_DIR) + "/test-data/shots/GuideStep1.png";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    backend->RequestScreenshot(path);
    backend->PumpEvents();
    Frames(1);
    EXPECT_TRUE(backend->lastScreenshotOk());
    const auto& texts = backend->lastDrawList().texts;
    const std::string tip = kw::Localization::Translate("Guide.Step1");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const kw::DrawText& t) { return t.text == tip; }));
}

}  // namespace
}  // namespace kindwater::test
