/*
 * Boots the game on a headless backend, opens the common dialogs one after another and checks the
 * strings that reached the draw list. For each dialog the test opens it, lets it settle, takes a
 * screenshot and then looks up the translated terms in the list drawn for that shot. Without
 * offscreen video the test is skipped instead of failing.
 */
#include <gtest/gtest.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "src/ui/framework/CommonConfirmUI.h"
#include "src/ui/framework/CommonTipUI.h"
#include "src/ui/framework/CountSelectUI.h"
#include "src/ui/framework/DebugUI.h"
#include "src/ui/framework/UIManager.h"
#include "src/ui/framework/WaitingUI.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

// Each common dialog drawn offscreen by the real renderer into <build>/test-data/shots/.
class CommonDialogsScreenshotTest : public kwtest::GameTest {
protected:
    // The text service and pointer input are global, so they are cleared here lest the next test
    // inherit them. The backend goes first, while the engine set up by the base fixture still
    // stands.
    void TearDown() override {
        backend.reset();
        kw::TextService::Install(nullptr);
        kw::PointerInput::Clear();
        kwtest::GameTest::TearDown();
    }
    // Must succeed before the other helpers are used, since they dereference backend. Returns
    // false where no headless backend can be created.
    bool StartBackend() {
        backend = kw::SdlBackend::Create({.headless = true});
        if (!backend) return false;
        backend->SetDrawListSource(&kw::UIRenderer::BuildDrawList);
        // Drawing is limited to frames with a screenshot request, so the many settling frames cost
        // no rendering; the callback prepares the canvases for those that are drawn.
        backend->SetDrawOnlyForScreenshots(true, [] { kw::UIRenderer::PrepareCanvases(); });
        backend->AttachToEngine();
        return true;
    }
    // Compares whole strings, so a label that merely contains the text does not count. It reads
    // the last list drawn, which makes it meaningful only after Shot.
    bool Drew(const std::string& text) const {
        const auto& texts = backend->lastDrawList().texts;
        return std::any_of(texts.begin(), texts.end(), [&](const kw::DrawText& t) { return t.text == text; });
    }
    bool Shot(const std::string& name) {
        const std::string path = std::string(KINDWATER_BINARY_DIR) + "/test-data/shots/" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The request has to come before the frame that is to be captured; one frame then draws it
        // and writes the file.
        backend->RequestScreenshot(path);
        backend->PumpEvents();
        Frames(1);
        // The success flag is tested first because file_size throws when the file does not exist.
        return backend->lastScreenshotOk() && std::filesystem::file_size(path) > 0;
    }
    std::unique_ptr<kw::SdlBackend> backend;
};

TEST_F(CommonDialogsScreenshotTest, EachDialogDrawsItsTitleAndButtonLabelsInThePlayersLanguage) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    ASSERT_TRUE(BootToReady());
    using kw::Localization;
    const struct {
        const char* name;
        std::function<void()> open;
        std::vector<std::string> terms;
    } cases[] = {
        {"confirm", [] { UIManager::OpenUI<CommonConfirmUI>()->SetupDialog("?"); },
         {"Common.Confirm.Title", "Common.Ok", "Common.Cancel"}},
        {"tip", [] { UIManager::OpenUI<CommonTipUI>()->SetUp("!"); }, {"Common.Tip.Title", "Common.Ok"}},
        {"count", [] { UIManager::OpenUI<CountSelectUI>()->SetUp("x", 9, {}); },
         {"Common.CountSelect.Title", "Common.Ok", "Common.Plus", "Common.Minus"}},
        {"waiting", [] { UIManager::OpenUI<WaitingUI>(); }, {"Common.Waiting"}},
        {"debug", [] { UIManager::OpenUI<DebugUI>(); },
         {"Debug.Title", "Debug.AddItem", "Debug.AddBuff", "Debug.AddPower", "Debug.AddMerit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // Half a second for the dialog to finish opening before it is captured.
        Frames(30);
        ASSERT_TRUE(Shot(std::string("dialog_") + c.name));
        for (const std::string& term : c.terms) {
            // Were the translation equal to its key, a raw key drawn on screen would satisfy the
            // next check.
            EXPECT_NE(Localization::Translate(term), term);
            EXPECT_TRUE(Drew(Localization::Translate(term))) << term;
        }
        // Several dialogs share terms such as Common.Ok, so one left open could satisfy the checks
        // of the next.
        UIManager::Instance()->CloseAllUI();
        Frames(30);
    }
}

}  // namespace
}  // namespace kindwater
