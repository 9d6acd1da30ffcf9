// A buff's emblem says at a glance whether it helps or harms: rose for harm, gold or jade for a
// blessing. Harm is read from the loaded buff table (a negative value), never from a name.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/assets/Texture.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "tests/game/res/ResTestSupport.h"

namespace {
namespace fs = std::filesystem;
using kindwater::AtlasManager;
using kindwater::ConfigManager;

// How much of a picture's colour (weighted by saturation, neutrals left out) falls in each
// family of hues.
struct HueShare {
    double rose = 0, gold = 0, jade = 0, other = 0;
};

// Over the box (x, y, w, h) of an RGBA surface, y counted from the bottom as atlases count it.
HueShare ShareOf(SDL_Surface* s, int x0, int bottom, int w, int h) {
    HueShare share;
    const int top = s->h - (bottom + h);
    for (int y = top; y < top + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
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
    return share;
}

// A PNG's pixels in bytes R, G, B, A; the caller frees them.
SDL_Surface* Decode(const std::string& bytes) {
    SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

HueShare ShareOf(const kw::Sprite& sprite) {
    SDL_Surface* s = Decode(sprite.texture()->bytes());
    if (!s) return {};
    const kw::Rect r = sprite.rect();
    const HueShare share = ShareOf(s, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height));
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

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

// Rows the tables gained before anyone drew them: the build still draws each (plain water for a
// map, a tile for a market, a bare medallion for a buff), names the missing file, and a new
// harmful buff's medallion is rose because its table row says harm.
TEST(EmblemFallback, RowsWithoutPicturesAreStillDrawnAndHarmIsReadFromTheTable) {
    const fs::path root = kwtest::MakeTempDir("scene-fallback");
    const fs::path assets = root / "assets", out = root / "out";
    fs::create_directories(assets / "Config");
    fs::create_directory_symlink(fs::path(KINDWATER_ASSETS_DIR) / "Art", assets / "Art");
    for (const auto& e : fs::directory_iterator(fs::path(KINDWATER_ASSETS_DIR) / "Config"))
        fs::copy_file(e.path(), assets / "Config" / e.path().filename());
    auto append = [&](const char* table, const std::string& row) {
        std::ofstream(assets / "Config" / (std::string(table) + ".txt"), std::ios::app) << "\n" << row << "\n";
    };
    append("BuffCfg", "bitter_wind|Buff.X|Buff.X.Desc|Buff.X.Desc2|2|60|river|-20");
    append("BuffCfg", "kind_wind|Buff.Y|Buff.Y.Desc|Buff.Y.Desc2|1|60|carp|20");
    append("MapCfg", "marsh|6|Maps/marsh_icon|Map.Marsh|Maps/marsh");
    append("ChestCfg", "99|99|1,2|1|钓鱼");
    const std::string log = (root / "artgen.log").string();
    const std::string cmd = std::string(KINDWATER_BINARY_DIR) + "/tools/artgen --assets " + assets.string() + " --out " +
                            out.string() + " > " + log + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(log);
    const std::string said = ReadAll(log);
    for (const char* missing : {"Buffs/bitter_wind.svg", "Buffs/kind_wind.svg", "Maps/marsh.svg", "Maps/marsh_icon.svg", "Chests/99.svg"})
        EXPECT_NE(said.find(missing), std::string::npos) << "the build names " << missing;

    auto sprites = [&](const char* atlas) {
        return nlohmann::json::parse(ReadAll(out / "Atlases/Sheets" / (std::string(atlas) + ".atlas.json")))["sprites"];
    };
    auto find = [](const nlohmann::json& list, const std::string& name) {
        for (const auto& s : list)
            if (s["name"] == name) return s;
        return nlohmann::json();
    };
    for (const auto& [atlas, name] : {std::pair{"Maps", "marsh"}, {"Maps", "marsh_icon"}, {"Chests", "99"}})
        EXPECT_FALSE(find(sprites(atlas), name).is_null()) << atlas << "/" << name;

    SDL_Surface* sheet = Decode(ReadAll(out / "Atlases/Sheets/Buffs.png"));
    ASSERT_NE(sheet, nullptr);
    const auto list = sprites("Buffs");
    for (const auto& [name, harmful] : {std::pair{"bitter_wind", true}, {"kind_wind", false}}) {
        SCOPED_TRACE(name);
        const auto s = find(list, name);
        ASSERT_FALSE(s.is_null());
        const HueShare share = ShareOf(sheet, s["x"], s["y"], s["w"], s["h"]);
        const double good = share.gold + share.jade;
        if (harmful) EXPECT_GT(share.rose, 2 * good);
        else EXPECT_GT(good, 2 * share.rose);
    }
    SDL_FreeSurface(sheet);
}

}  // namespace
