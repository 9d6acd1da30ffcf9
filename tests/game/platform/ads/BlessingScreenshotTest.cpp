#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "src/config/ConfigManager.h"
#include "src/config/EventCfg.h"
#include "src/platform/ads/AdsUI.h"
#include "tests/game/platform/ads/AdsFixture.h"

namespace kindwater::test {
namespace {

// The Blessing window, an advert with its countdown and the chest view after the reward, drawn
// offscreen by the real renderer into <build>/test-data/shots/.
class BlessingScreenshotTest : public AdsFixture {
protected:
    void TearDown() override {
        backend.reset();
        kw::TextService::Install(nullptr);
        kw::PointerInput::Clear();
        AdsFixture::TearDown();
    }
    bool StartBackend() {
        backend = kw::SdlBackend::Create({.headless = true});
        if (!backend) return false;
        backend->SetDrawListSource(&kw::UIRenderer::BuildDrawList);
        // Only the shots are drawn: the advert runs fifteen seconds of frames.
        backend->SetDrawOnlyForScreenshots(true, [] { kw::UIRenderer::PrepareCanvases(); });
        backend->AttachToEngine();
        return true;
    }
    bool Drew(const std::string& text) const {
        const auto& texts = backend->lastDrawList().texts;
        return std::any_of(texts.begin(), texts.end(), [&](const kw::DrawText& t) { return t.text == text; });
    }
    // Draws one more frame into the picture of that name and reads it back.
    bool Shot(const std::string& name) {
        const std::string path = std::string(KINDWATER_BINARY_DIR) + "/test-data/shots/" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        backend->RequestScreenshot(path);
        backend->PumpEvents();
        Frames(1);
        if (!backend->lastScreenshotOk()) return false;
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) return false;
        picture.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
        SDL_FreeSurface(raw);
        return picture != nullptr;
    }
    // Brightness (0..255) of the pixel at a share of the picture's width and height.
    int Brightness(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x * picture->w), 0, picture->w - 1);
        const int py = std::clamp(static_cast<int>(y * picture->h), 0, picture->h - 1);
        const uint32_t c = static_cast<uint32_t*>(picture->pixels)[py * picture->pitch / 4 + px];
        return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
    }

    std::unique_ptr<kw::SdlBackend> backend;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture{nullptr, &SDL_FreeSurface};
};

TEST_F(BlessingScreenshotTest, TheWindowTheAdvertAndTheChestViewAfterTheReward) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    ASSERT_TRUE(Boot(Adapter::Google));
    Account().set_first(false);
    MainUI* main = Enter();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForAdvert());

    main->View().AdsBtn->onClick.Invoke();
    AdsUI* ui = UIManager::GetUI<AdsUI>();
    ASSERT_TRUE(ui);
    Frames(12);  // the window settles
    ASSERT_TRUE(Shot("BlessingWindow"));
    for (const char* term : {"Ads.Title", "Ads.Merit", "Ads.Power"}) EXPECT_TRUE(Drew(kw::Localization::Translate(term))) << term;
    EXPECT_TRUE(Drew("(5/5)"));
    EXPECT_TRUE(Drew("(10/10)"));

    ui->MeritBtn->onClick.Invoke();
    Run(5);
    kw::HouseAdView* advert = kw::HouseAdNetwork::Current();
    ASSERT_TRUE(advert);
    ASSERT_TRUE(Shot("AdvertCountdown"));
    EXPECT_TRUE(Drew(advert->Countdown->text));
    EXPECT_NE(advert->Countdown->text.find("10"), std::string::npos) << advert->Countdown->text;
    EXPECT_TRUE(Drew(kw::Localization::Translate(advert->advert().line)));
    // The backdrop darkens everything beyond the advert's panel, the main window's buttons too;
    // the panel itself is light paper.
    for (auto [x, y] : {std::pair{0.01f, 0.01f}, std::pair{0.99f, 0.99f}, std::pair{0.5f, 0.97f}})
        EXPECT_LT(Brightness(x, y), 60) << x << "," << y;
    EXPECT_GT(Brightness(0.5f, 0.72f), 200);

    Run(10.2f);
    advert->CloseBtn->onClick.Invoke();
    Frames(2);
    ASSERT_TRUE(main->ChestView());
    ASSERT_TRUE(Shot("ChestViewAfterReward"));
    EXPECT_TRUE(Drew(kw::Localization::Translate(ConfigManager::GetConfigByID<EventCfg>("行善积德")->Desc)));
    EXPECT_GT(Brightness(0.01f, 0.5f), 150);  // nothing dark is left over the window
}

}  // namespace
}  // namespace kindwater::test
