// Every map is a picture of a place with water where the released creatures land: the landing
// points come from the main window's template (the fly node and the map image) as the game lays
// it out, and the map's picture must be water-coloured under each of them, in the atlas and on
// the screen. The chest grid shows a picture in every cell.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/LevelCfg.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/MainUI.h"
#include "src/res/AtlasManager.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Sea, lake and river blues and teals: blue well above red and not far below green. The
// paper, sand, jade grass and stone of the banks all fail it.
bool IsWater(Rgb c) { return c.b > c.r + 25 && c.b + 12 >= c.g; }

std::string Describe(Rgb c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// An SDL surface in bytes R, G, B, A; freed with the holder.
class Pixels {
public:
    explicit Pixels(SDL_Surface* raw) {
        if (raw) m_s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
        if (raw) SDL_FreeSurface(raw);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    ~Pixels() {
        if (m_s) SDL_FreeSurface(m_s);
    }
    bool ok() const { return m_s != nullptr; }
    int width() const { return m_s->w; }
    int height() const { return m_s->h; }
    // Row 0 at the top.
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, m_s->w - 1);
        y = std::clamp(y, 0, m_s->h - 1);
        const auto* p = static_cast<const uint8_t*>(m_s->pixels) + y * m_s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* m_s = nullptr;
};

class MapSceneTest : public ScreenshotFixture {
protected:
    MainUI* OpenMain() {
        // The shipped tables, and merit for the lowest title that opens every market, so no
        // chest cell is veiled.
        UseShippedTables();
        Battle* battle = Boot();
        if (!battle) return nullptr;
        int32_t needed = 0;
        for (const ChestCfg* chest : ConfigManager::GetConfigList<ChestCfg>()) needed = std::max(needed, chest->Level);
        const LevelCfg* opener = nullptr;
        for (const LevelCfg* title : ConfigManager::GetConfigList<LevelCfg>())
            if (title->Level >= needed && title->Merits >= 0 && (!opener || title->Merits < opener->Merits)) opener = title;
        if (!opener) return nullptr;
        GameBase::Instance()->Account->set_first(false);
        SetRes(Battle::ResType_merits, opener->Merits);
        battle->UpdateLevel();
        MainUI* ui = UIManager::OpenUI<MainUI>();
        Frames(2);
        return ui;
    }

    // Where a stack's icons land: the fly node's position moved by up to one unit each way
    // (the release's spread), sampled over that square.
    static std::vector<kw::Vec3> LandingPoints(const MainUI& ui) {
        std::vector<kw::Vec3> out;
        const kw::Vec3 centre = ui.View().FlyItemNode->position();
        for (float dy : {-1.f, -0.5f, 0.f, 0.5f, 1.f})
            for (float dx : {-1.f, -0.5f, 0.f, 0.5f, 1.f}) out.push_back({centre.x + dx, centre.y + dy, centre.z});
        return out;
    }

    // A world point as a fraction of the picture the map image shows there, (0, 0) at its
    // top-left; false when the point misses the drawn picture.
    static bool OnPicture(const kw::Image& map, kw::Vec3 world, float& u, float& v) {
        const kw::RectTransform* rt = map.transform()->AsRect();
        const kw::Sprite* sprite = map.sprite();
        if (!rt || !sprite) return false;
        kw::Rect box = rt->rect();
        if (map.preserveAspect) {
            // The picture is fitted inside the box keeping its proportions, centred.
            const float aspect = sprite->rect().width / sprite->rect().height;
            const float w = std::min(box.width, box.height * aspect), h = w / aspect;
            box = {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
        }
        const kw::Vec3 local = rt->InverseTransformPoint(world);
        u = (local.x - box.x) / box.width;
        v = 1.f - (local.y - box.y) / box.height;
        return u >= 0 && u <= 1 && v >= 0 && v <= 1;
    }
};

TEST_F(MapSceneTest, EveryLandingPointOfEveryMapLiesInItsWater) {
    // Laid out for the game's window: the landing square's place on the map follows its shape.
    const kw::SdlBackendOptions window;
    kw::Screen::SetSize(window.width, window.height);
    MainUI* ui = OpenMain();
    ASSERT_NE(ui, nullptr);
    const auto& maps = ConfigManager::GetConfigList<MapCfg>();
    ASSERT_FALSE(maps.empty());
    for (const MapCfg* map : maps) {
        SCOPED_TRACE(map->ID);
        ui->ChangeMap(map->ID);
        Frames(1);
        const kw::Image* image = ui->View().Map;
        ASSERT_TRUE(image && image->sprite());
        kw::Sprite* sprite = AtlasManager::GetSprite(map->Map);
        ASSERT_EQ(image->sprite(), sprite);
        const std::string& bytes = sprite->texture()->bytes();
        const Pixels sheet(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
        ASSERT_TRUE(sheet.ok());
        const kw::Rect r = sprite->rect();  // counted from the bottom of the sheet
        for (const kw::Vec3& p : LandingPoints(*ui)) {
            float u = 0, v = 0;
            ASSERT_TRUE(OnPicture(*image, p, u, v)) << "a landing point off the map at " << p.x << "," << p.y;
            const int x = static_cast<int>(r.x + u * (r.width - 1));
            const int y = static_cast<int>(sheet.height() - (r.y + r.height) + v * (r.height - 1));
            const Rgb c = sheet.At(x, y);
            EXPECT_TRUE(IsWater(c)) << "picture point " << u << "," << v << " is " << Describe(c);
        }
    }
}

TEST_F(MapSceneTest, EveryMapIsShotWithItsLandingPointsInWater) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    MainUI* ui = OpenMain();
    ASSERT_NE(ui, nullptr);
    const kw::Canvas* canvas = ui->GetComponentInParent<kw::Canvas>();
    ASSERT_NE(canvas, nullptr);
    for (const MapCfg* map : ConfigManager::GetConfigList<MapCfg>()) {
        SCOPED_TRACE(map->ID);
        ui->ChangeMap(map->ID);
        Frames(2);
        const std::string name = "Map-" + map->ID;
        ASSERT_TRUE(Shot(name));
        const Pixels shot(IMG_Load(ShotPath(name).c_str()));
        ASSERT_TRUE(shot.ok());
        for (const kw::Vec3& p : LandingPoints(*ui)) {
            const kw::Vec2 s = canvas->WorldToScreen(p);  // origin at the bottom left
            const Rgb c = shot.At(static_cast<int>(s.x), shot.height() - 1 - static_cast<int>(s.y));
            EXPECT_TRUE(IsWater(c)) << "screen point " << s.x << "," << s.y << " is " << Describe(c);
        }
    }
}

TEST_F(MapSceneTest, TheChestGridShowsAPictureInEveryCell) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    MainUI* ui = OpenMain();
    ASSERT_NE(ui, nullptr);
    ui->OnChestBtn();
    Frames(5);
    ASSERT_TRUE(ui->ChestView());
    ASSERT_TRUE(Shot("ChestGrid"));
    const Pixels shot(IMG_Load(ShotPath("ChestGrid").c_str()));
    ASSERT_TRUE(shot.ok());
    const kw::Canvas* canvas = ui->GetComponentInParent<kw::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const size_t chests = ConfigManager::GetConfigList<ChestCfg>().size();
    size_t seen = 0;
    for (kw::Image* icon : ui->View().ChestNode->GetComponentsInChildren<kw::Image>()) {
        if (icon->gameObject()->name() != "Icon" || !icon->gameObject()->activeInHierarchy()) continue;
        ++seen;
        SCOPED_TRACE("chest cell " + std::to_string(seen));
        ASSERT_TRUE(icon->sprite());
        // A drawn cell has several colours across its middle, not one flat ground.
        const auto corners = icon->transform()->AsRect()->GetWorldCorners();
        const kw::Vec2 lo = canvas->WorldToScreen(corners[0]), hi = canvas->WorldToScreen(corners[2]);
        std::vector<int> tones;
        for (int k = 1; k < 8; ++k)
            for (int j = 1; j < 8; ++j) {
                const float sx = lo.x + (hi.x - lo.x) * k / 8.f, sy = lo.y + (hi.y - lo.y) * j / 8.f;
                const Rgb c = shot.At(static_cast<int>(sx), shot.height() - 1 - static_cast<int>(sy));
                tones.push_back((c.r / 32) << 6 | (c.g / 32) << 3 | c.b / 32);
            }
        std::sort(tones.begin(), tones.end());
        EXPECT_GE(std::unique(tones.begin(), tones.end()) - tones.begin(), 4);
    }
    EXPECT_EQ(seen, chests);
}

}  // namespace
}  // namespace kindwater::test
