#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/ScreenGeometry.h"
#include "engine/ui/Text.h"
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
    // The last frame's box of this text, or nothing when it was not drawn.
    const kw::DrawText* Drawn(const std::string& text) const {
        const auto& texts = backend->lastDrawList().texts;
        auto it = std::find_if(texts.begin(), texts.end(), [&](const kw::DrawText& t) { return t.text == text; });
        return it == texts.end() ? nullptr : &*it;
    }
    // The mean colour of a picture inside a box of screen pixels (y up, as the draw list's
    // boxes); transparent black when the picture cannot be read or the box is empty.
    static kw::Color MeanColour(const std::string& name, kw::Vec2 min, kw::Vec2 max) {
        SDL_Surface* loaded = IMG_Load(ShotPath(name).c_str());
        if (!loaded) return {0, 0, 0, 0};
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!s) return {0, 0, 0, 0};
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = std::max(0, int(s->h - max.y)); y < std::min(s->h, int(s->h - min.y)); ++y)
            for (int x = std::max(0, int(min.x)); x < std::min(s->w, int(max.x)); ++x, ++n) {
                const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
                r += (p >> 16) & 0xFF;
                g += (p >> 8) & 0xFF;
                b += p & 0xFF;
            }
        SDL_FreeSurface(s);
        if (n == 0) return {0, 0, 0, 0};
        return {float(r / n / 255), float(g / n / 255), float(b / n / 255), 1};
    }
    // What is wrong with the texts drawn under a panel in the last frame: a text whose box
    // leaves the panel, or whose lines are taller than its box. Empty when all fit.
    std::vector<std::string> TextFaults(kw::Transform* panel) const {
        std::vector<std::string> faults;
        auto bounds = [](kw::Transform* t) {
            return kw::ScreenBounds(kw::ScreenAffine(t->GetComponentInParent<kw::Canvas>(), t), t->AsRect()->rect());
        };
        const kw::Rect outer = bounds(panel);
        for (kw::Text* text : panel->gameObject()->GetComponentsInChildren<kw::Text>()) {
            if (!text->isActiveAndEnabled() || text->text.empty()) continue;
            const kw::Rect box = bounds(text->transform());
            if (box.x < outer.x - 1 || box.y < outer.y - 1 || box.x + box.width > outer.x + outer.width + 1 ||
                box.y + box.height > outer.y + outer.height + 1)
                faults.push_back("\"" + text->text + "\" leaves its panel");
            if (text->preferredHeight() > text->transform()->AsRect()->rect().height + 1)
                faults.push_back("\"" + text->text + "\" is taller than its box");
        }
        return faults;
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
