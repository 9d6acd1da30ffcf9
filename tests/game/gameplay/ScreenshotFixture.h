#pragma once
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "src/gameplay/MainUI.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {

// The booted game drawn by the real renderer offscreen; pictures go to
// <build>/test-data/shots/<name>.png for a person to look at.
class ScreenshotFixture : public BattleFixture {
protected:
    void TearDown() override {
        backend.reset();
        kw::TextService::Install(nullptr);
        kw::PointerInput::Clear();
        BattleFixture::TearDown();
    }
    // The offscreen backend, drawing every frame; false where there is no offscreen SDL video.
    bool StartBackend() {
        backend = kw::SdlBackend::Create({.headless = true});
        if (!backend) return false;
        backend->SetDrawListSource(&kw::UIRenderer::BuildDrawList);
        backend->AttachToEngine();
        return true;
    }
    // Whether the last frame drew this text.
    bool Drew(const std::string& text) const {
        const auto& texts = backend->lastDrawList().texts;
        return std::any_of(texts.begin(), texts.end(), [&](const kw::DrawText& t) { return t.text == text; });
    }
    static std::string ShotPath(const std::string& name) {
        return std::string(KINDWATER_BINARY_DIR) + "/test-data/shots/" + name + ".png";
    }
    // Draws one more frame into the picture of that name; true when it was written.
    bool Shot(const std::string& name) {
        const std::string path = ShotPath(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        backend->RequestScreenshot(path);
        backend->PumpEvents();
        Frames(1);
        return backend->lastScreenshotOk();
    }
    std::unique_ptr<kw::SdlBackend> backend;
};

}  // namespace kindwater::test
