// A buff's emblem says at a glance whether it helps or harms: rose for harm, gold or jade for a
// blessing. Harm is read from the loaded buff table (a negative value), never from a name.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/assets/Texture.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "tests/game/res/ResTestSupport.h"

namespace {
using kindwater::AtlasManager;
using kindwater::ConfigManager;

// How much of a picture's colour (weighted by saturation, neutrals left out) falls in each
// family of hues.
struct HueShare {
    double rose = 0, gold = 0, jade = 0, other = 0;
};

HueShare ShareOf(const kw::Sprite& sprite) {
    HueShare share;
    const std::string& bytes = sprite.texture()->bytes();
    SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!raw) return share;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(raw);
    if (!s) return share;
    const kw::Rect r = sprite.rect();  // counted from the bottom of the sheet
    const int top = s->h - static_cast<int>(r.y + r.height);
    for (int y = top; y < top + static_cast<int>(r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            if (p[3] < 200) continue;
            const double R = p[0] / 255.0, G = p[1] / 255.0, B = p[2] / 255.0;
            const double hi = std::max({R, G, B}), lo = std::min({R, G, B});
            const double sat = hi > 0 ? (hi - lo) / hi : 0;
            if (sat < 0.12) continue;
            double hue = hi == R ? 60 * std::fmod((G - B) / (hi - lo), 6.0) : hi == G ? 60 * ((B - R) / (hi - lo) + 2) : 60 * ((R - G) / (hi - lo) + 4);
            if (hue < 0) hue += 360;
            double& bucket = hue < 25 || hue >= 330 ? share.rose : hue >= 30 && hue < 65 ? share.gold : hue >= 85 && hue < 175 ? share.jade : share.other;
            bucket += sat;
        }
    SDL_FreeSurface(s);
    return share;
}

class EmblemColourTest : public kwtest::ResTest {
protected:
    void SetUp() override {
        ResTest::SetUp();
        ConfigManager::Clear();
        kw::Application::SetDataPath(std::string(KINDWATER_BINARY_DIR) + "/data");
        RM::SetLoadAbOverride(false);
    }
    void TearDown() override {
        ConfigManager::Clear();
        ResTest::TearDown();
    }
};

TEST_F(EmblemColourTest, HarmfulBuffsAreRoseAndHelpfulOnesGoldOrJade) {
    const auto& buffs = ConfigManager::GetConfigList<kindwater::BuffCfg>();
    ASSERT_FALSE(buffs.empty());
    for (const auto* buff : buffs) {
        SCOPED_TRACE(buff->ID);
        kw::Sprite* sprite = AtlasManager::GetSprite("Buffs/" + buff->ID);
        ASSERT_TRUE(sprite && sprite->texture());
        const HueShare s = ShareOf(*sprite);
        const double good = s.gold + s.jade;
        ASSERT_GT(s.rose + good, 0) << "an emblem with colour";
        if (buff->Value < 0) {
            EXPECT_GT(s.rose, 2 * good) << "harm reads rose: rose " << s.rose << ", gold and jade " << good;
        } else {
            EXPECT_GT(good, 2 * s.rose) << "a blessing reads gold or jade: rose " << s.rose << ", gold and jade " << good;
        }
    }
}

}  // namespace
