// The creatures' pictures as a player sees them: the bag drawn by the real renderer offscreen,
// every icon read back from the picture and compared with every other one and with the sprite
// the atlas holds for it; and the item atlases held to their size budget.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/ChestOpen.h"
#include "src/gameplay/MainUI.h"
#include "src/res/AtlasManager.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface ToRgba(SDL_Surface* raw) {
    Surface out(raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr, &SDL_FreeSurface);  // bytes R, G, B, A
    if (raw) SDL_FreeSurface(raw);
    return out;
}

// A picture reduced to a coarse grid of colours: what the eye keeps of a 34-pixel icon. Each
// cell holds luminance and two colour differences (BT.601, 0..1) and the share it is covered.
constexpr int kGrid = 12;
struct Thumb {
    std::array<float, kGrid * kGrid> y{}, cb{}, cr{}, cover{};
};

// Averages a box of an RGBA picture (x0, y0 from its top-left) into a thumb. Colours are
// premultiplied by alpha, so a clear pixel counts as black with no cover.
Thumb Reduce(const SDL_Surface& s, float x0, float y0, float w, float h) {
    Thumb t;
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
            const int xa = static_cast<int>(x0 + w * gx / kGrid), xb = std::max(xa + 1, static_cast<int>(x0 + w * (gx + 1) / kGrid));
            const int ya = static_cast<int>(y0 + h * gy / kGrid), yb = std::max(ya + 1, static_cast<int>(y0 + h * (gy + 1) / kGrid));
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int y = std::max(ya, 0); y < std::min(yb, s.h); ++y)
                for (int x = std::max(xa, 0); x < std::min(xb, s.w); ++x) {
                    const auto* p = static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * 4;
                    const double al = p[3] / 255.0;
                    r += p[0] / 255.0 * al, g += p[1] / 255.0 * al, b += p[2] / 255.0 * al, a += al;
                    ++n;
                }
            if (n) r /= n, g /= n, b /= n, a /= n;
            const int i = gy * kGrid + gx;
            t.y[i] = static_cast<float>(0.299 * r + 0.587 * g + 0.114 * b);
            t.cb[i] = static_cast<float>(-0.169 * r - 0.331 * g + 0.5 * b);
            t.cr[i] = static_cast<float>(0.5 * r - 0.419 * g - 0.081 * b);
            t.cover[i] = static_cast<float>(a);
        }
    return t;
}

// How far apart two pictures look in colour: the mean distance of their cells in (Y, Cb, Cr).
float ColourDistance(const Thumb& a, const Thumb& b) {
    double sum = 0;
    for (int i = 0; i < kGrid * kGrid; ++i)
        sum += std::sqrt(std::pow(a.y[i] - b.y[i], 2) + std::pow(a.cb[i] - b.cb[i], 2) + std::pow(a.cr[i] - b.cr[i], 2));
    return static_cast<float>(sum / (kGrid * kGrid));
}

// How alike two pictures are in shape whatever their colours: the correlation of their
// luminance, each picture's mean and contrast taken out. A recoloured copy of one drawing
// keeps its light and dark where they were and scores near 1.
float ShapeLikeness(const Thumb& a, const Thumb& b) {
    double ma = 0, mb = 0;
    for (int i = 0; i < kGrid * kGrid; ++i) ma += a.y[i], mb += b.y[i];
    ma /= kGrid * kGrid, mb /= kGrid * kGrid;
    double ab = 0, aa = 0, bb = 0;
    for (int i = 0; i < kGrid * kGrid; ++i) {
        ab += (a.y[i] - ma) * (b.y[i] - mb);
        aa += (a.y[i] - ma) * (a.y[i] - ma);
        bb += (b.y[i] - mb) * (b.y[i] - mb);
    }
    return aa > 0 && bb > 0 ? static_cast<float>(ab / std::sqrt(aa * bb)) : 1.f;
}

// Two icons count as one picture when they are this close in colour or this alike in shape.
// One sprite drawn in two slots of the bag scores 0 in colour (slots sit on whole pixels; 0.02
// leaves room for one at a fractional offset); the closest two different creatures (crucian and
// common carp) score about 0.05.
// A drawing tinted to stand for another creature, as the emoji stand-ins were, keeps a shape
// likeness above 0.99, while the likest two different drawings (the yellow croaker and the
// grass carp, both side on) stay near 0.86.
constexpr float kSameColour = 0.02f;
constexpr float kSameShape = 0.97f;

// The sprite as it lies in its atlas, decoded, as a thumb over the slot's own ground.
class AtlasReader {
public:
    // hueTurn: degrees to turn every colour's hue, as a tinted copy of the drawing would be.
    Thumb SpriteThumb(const std::string& path, float hueTurn = 0) {
        kw::Sprite* sprite = AtlasManager::GetSprite(path);
        if (!sprite || !sprite->texture()) return {};
        const SDL_Surface* sheet = Decode(sprite->texture());
        if (!sheet) return {};
        const kw::Rect r = sprite->rect();
        // Rects count from the bottom of the texture, image rows from the top.
        const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(sheet->h - (r.y + r.height));
        const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
        Surface copy(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888), &SDL_FreeSurface);
        // A hue turn about the grey axis (the rotation of RGB that keeps grey grey).
        const float a = hueTurn * 3.14159265f / 180, c = std::cos(a), s = std::sin(a), k = (1 - c) / 3, q = std::sqrt(1.f / 3) * s;
        const float m[3][3] = {{c + k, k - q, k + q}, {k + q, c + k, k - q}, {k - q, k + q, c + k}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto* src = static_cast<const uint8_t*>(sheet->pixels) + (y0 + y) * sheet->pitch + (x0 + x) * 4;
                auto* dst = static_cast<uint8_t*>(copy->pixels) + y * copy->pitch + x * 4;
                for (int ch = 0; ch < 3; ++ch) {
                    const float v = m[ch][0] * src[0] + m[ch][1] * src[1] + m[ch][2] * src[2];
                    dst[ch] = static_cast<uint8_t>(std::clamp(v, 0.f, 255.f));
                }
                dst[3] = src[3];
            }
        return Reduce(*copy, 0, 0, static_cast<float>(w), static_cast<float>(h));
    }
    const SDL_Surface* Decode(const kw::Texture* tex) {
        if (auto it = m_sheets.find(tex); it != m_sheets.end()) return it->second.get();
        const std::string& bytes = tex->bytes();
        Surface s = ToRgba(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
        return (m_sheets.emplace(tex, std::move(s)).first->second).get();
    }

private:
    std::map<const kw::Texture*, Surface> m_sheets;
};

// The distance of a drawn icon to a sprite over the cells the sprite covers fully (the round
// ground and the creature; its clear corners show the slot under it).
float DistanceToSprite(const Thumb& screen, const Thumb& sprite) {
    double sum = 0;
    int n = 0;
    for (int i = 0; i < kGrid * kGrid; ++i) {
        if (sprite.cover[i] < 0.98f) continue;
        sum += std::sqrt(std::pow(screen.y[i] - sprite.y[i], 2) + std::pow(screen.cb[i] - sprite.cb[i], 2) +
                         std::pow(screen.cr[i] - sprite.cr[i], 2));
        ++n;
    }
    return n ? static_cast<float>(sum / n) : 1.f;
}

class CreaturePicturesTest : public ScreenshotFixture {
protected:
    struct Drawn {
        std::string id;
        Thumb thumb;   // of the screen, where the icon was drawn
        kw::Rect box;  // screen pixels, from the top-left
    };

    MainUI* OpenBag() {
        UseShippedTables();
        if (!Boot()) return nullptr;
        GameBase::Instance()->Account->set_first(false);
        Battle::Instance()->UpdateLevel();
        MainUI* ui = UIManager::OpenUI<MainUI>();
        if (!ui) return nullptr;
        backend->PumpEvents();
        Frames(10);
        return ui;
    }

    // Fills the bag with these items, one stack each, draws it into the picture of that name and
    // reads every slot's icon back from the picture.
    std::vector<Drawn> DrawBag(MainUI& ui, const std::vector<std::string>& ids, const std::string& shot) {
        RpcData::Account& account = *GameBase::Instance()->Account;
        account.clear_items();
        for (size_t i = 0; i < ids.size(); ++i) {
            RpcData::Item* item = account.add_items();
            item->set_id(ids[i]);
            item->set_num(static_cast<int32_t>(i + 2));
        }
        ui.FreshBag();
        Frames(2);
        std::vector<Drawn> out;
        if (!Shot(shot)) return out;
        Surface picture = ToRgba(IMG_Load(ShotPath(shot).c_str()));
        if (!picture) return out;
        const kw::DrawList& list = backend->lastDrawList();
        for (BagSlot* slot : ui.GetBag().Slots().Slots<BagSlot>()) {
            if (!slot->item || !slot->Icon.Get() || !slot->Icon->sprite()) continue;
            const auto box = DrawnBox(list, *slot->Icon->sprite(), picture->h);
            if (!box) continue;
            out.push_back({slot->item->id(), Reduce(*picture, box->x, box->y, box->width, box->height), *box});
        }
        return out;
    }

    // Where the renderer drew a sprite: the triangles of its texture whose texture coordinates
    // fall inside the sprite, in screen pixels from the top-left.
    static std::optional<kw::Rect> DrawnBox(const kw::DrawList& list, const kw::Sprite& sprite, int screenHeight) {
        const kw::Texture* tex = sprite.texture();
        const kw::Rect r = sprite.rect();
        const float u0 = r.x / tex->width(), u1 = (r.x + r.width) / tex->width();
        const float v0 = (tex->height() - r.y - r.height) / tex->height(), v1 = (tex->height() - r.y) / tex->height();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const kw::DrawCmd& cmd : list.cmds) {
            if (cmd.kind != kw::DrawCmd::Kind::Triangles || cmd.texture != tex) continue;
            for (uint32_t v = cmd.firstVertex; v + 2 < cmd.firstVertex + cmd.vertexCount; v += 3) {
                float u = 0, w = 0;
                for (uint32_t k = 0; k < 3; ++k) u += list.vertices[v + k].uv.x / 3, w += list.vertices[v + k].uv.y / 3;
                if (u < u0 || u > u1 || w < v0 || w > v1) continue;
                for (uint32_t k = 0; k < 3; ++k) {
                    const kw::Vec2 p = list.vertices[v + k].pos;
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                    y0 = std::min(y0, screenHeight - p.y), y1 = std::max(y1, screenHeight - p.y);
                }
            }
        }
        if (x1 <= x0 || y1 <= y0) return std::nullopt;
        return kw::Rect{x0, y0, x1 - x0, y1 - y0};
    }

    AtlasReader atlas;
};

TEST_F(CreaturePicturesTest, NoTwoCreaturesInTheBagShareAPicture) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    MainUI* ui = OpenBag();
    ASSERT_NE(ui, nullptr);
    // Every creature of the table, a bagful at a time.
    std::vector<std::string> ids;
    for (const ItemCfg* item : ConfigManager::GetConfigList<ItemCfg>()) ids.push_back(item->ID);
    ASSERT_GE(ids.size(), 2u);
    std::vector<Drawn> drawn;
    for (size_t first = 0; first < ids.size(); first += ChestOpen::BagCapacity) {
        const std::vector<std::string> page(ids.begin() + first, ids.begin() + std::min(ids.size(), first + ChestOpen::BagCapacity));
        const auto shown = DrawBag(*ui, page, "CreaturePictures-" + std::to_string(first / ChestOpen::BagCapacity + 1));
        EXPECT_EQ(shown.size(), page.size()) << "a slot drew no icon";
        drawn.insert(drawn.end(), shown.begin(), shown.end());
    }

    float nearestColour = 1e9f, likest = -1e9f;
    std::string nearestPair, likestPair;
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const float colour = ColourDistance(drawn[i].thumb, drawn[j].thumb);
            const float shape = ShapeLikeness(drawn[i].thumb, drawn[j].thumb);
            const std::string pair = drawn[i].id + " and " + drawn[j].id;
            EXPECT_GT(colour, kSameColour) << pair << " look the same";
            EXPECT_LT(shape, kSameShape) << pair << " are one drawing in two colours";
            if (colour < nearestColour) nearestColour = colour, nearestPair = pair;
            if (shape > likest) likest = shape, likestPair = pair;
        }
    std::printf("closest in colour: %s (%.3f); likest in shape: %s (%.3f)\n", nearestPair.c_str(), nearestColour,
                likestPair.c_str(), likest);
}

// The measures themselves: a sprite is the same as itself, and a recoloured copy of one drawing
// is found out by its shape though its colours differ.
TEST_F(CreaturePicturesTest, TheMeasuresFindTheSamePictureAndARecolouredCopy) {
    const ItemCfg* item = ConfigManager::GetConfigList<ItemCfg>().empty() ? nullptr : ConfigManager::GetConfigList<ItemCfg>().front();
    ASSERT_NE(item, nullptr);
    // Booting loads the tables again; keep what is needed of the row.
    const std::string id = item->ID, icon = item->Icon;
    if (StartBackend()) {
        // One creature in two stacks: the bag draws one picture twice.
        MainUI* ui = OpenBag();
        ASSERT_NE(ui, nullptr);
        const auto drawn = DrawBag(*ui, {id, id}, "CreaturePictures-twice");
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_LT(ColourDistance(drawn[0].thumb, drawn[1].thumb), kSameColour);
        std::printf("one picture in two slots: colour %.4f, shape %.4f\n", ColourDistance(drawn[0].thumb, drawn[1].thumb),
                    ShapeLikeness(drawn[0].thumb, drawn[1].thumb));
        EXPECT_GT(ShapeLikeness(drawn[0].thumb, drawn[1].thumb), kSameShape);
    }
    const Thumb sprite = atlas.SpriteThumb(icon);
    EXPECT_LT(ColourDistance(sprite, sprite), kSameColour);
    // The same drawing tinted, as the emoji stand-ins were to tell fishes apart.
    for (float turn : {60.f, 120.f, 180.f}) {
        SCOPED_TRACE(turn);
        const Thumb tinted = atlas.SpriteThumb(icon, turn);
        EXPECT_GT(ColourDistance(sprite, tinted), kSameColour);
        EXPECT_GT(ShapeLikeness(sprite, tinted), kSameShape);
    }
}

// The twelve creatures of the reference picture of a full bag, each a different kind.
TEST_F(CreaturePicturesTest, TwelveCreaturesInTheBagEachShowTheirOwnPicture) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    const std::vector<std::string> twelve = {"koi",     "rice_eel", "flounder",  "loach",       "pond_turtle", "bullfrog",
                                             "tadpole", "swimming_crab", "river_shrimp", "sparrow", "apple_snail", "sturgeon"};
    for (const auto& id : twelve) ASSERT_TRUE(ConfigManager::GetConfigByID<ItemCfg>(id)) << id << " is not in ItemCfg";
    MainUI* ui = OpenBag();
    ASSERT_NE(ui, nullptr);
    const auto drawn = DrawBag(*ui, twelve, "bag-creatures");
    ASSERT_EQ(drawn.size(), twelve.size());
    // Every slot is nearest to its own creature's sprite among all the creatures' sprites, and
    // close to it: the picture of that creature, not merely the least unlike one.
    std::map<std::string, Thumb> sprites;
    for (const ItemCfg* item : ConfigManager::GetConfigList<ItemCfg>()) sprites[item->ID] = atlas.SpriteThumb(item->Icon);
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(twelve[i]);
        EXPECT_EQ(drawn[i].id, twelve[i]) << "the slots are in the order of the items";
        std::string nearest;
        float best = 1e9f;
        for (const auto& [id, thumb] : sprites)
            if (const float d = DistanceToSprite(drawn[i].thumb, thumb); d < best) best = d, nearest = id;
        float second = 1e9f;
        for (const auto& [id, thumb] : sprites)
            if (id != nearest) second = std::min(second, DistanceToSprite(drawn[i].thumb, thumb));
        EXPECT_EQ(nearest, twelve[i]);
        // The screen samples the 128-pixel sprite down to about 45 pixels where the thumb of the
        // sprite averages it, so even its own sprite lies some way off (up to 0.07); a wrong or
        // blank picture would lie as far from it as from the others.
        EXPECT_LT(best, 0.7f * second) << "the slot's icon is hardly nearer its own sprite than another";
    }
}

// The item atlases stay small enough to load at start and to fit any texture a desktop GPU
// takes: each sheet at most 2048 pixels a side, and at most 4 MB decoded (1x) and 16 MB (2x)
// with their PNG files at a quarter of that. Four times the sprites could be drawn within it.
TEST_F(CreaturePicturesTest, TheItemAtlasesKeepToTheirBudget) {
    struct Budget {
        const char* atlas;
        int side;
        size_t decoded, file;
    };
    for (const Budget& b : {Budget{"Items", 2048, 4u << 20, 1u << 20}, Budget{"ItemsLarge", 2048, 16u << 20, 4u << 20}}) {
        SCOPED_TRACE(b.atlas);
        const ItemCfg* item = ConfigManager::GetConfigList<ItemCfg>().front();
        const std::string sprite = std::string(b.atlas) + item->Icon.substr(item->Icon.find('/'));
        kw::Sprite* s = AtlasManager::GetSprite(sprite);
        ASSERT_TRUE(s && s->texture()) << sprite;
        const kw::Texture* tex = s->texture();
        EXPECT_LE(tex->width(), b.side);
        EXPECT_LE(tex->height(), b.side);
        EXPECT_LE(static_cast<size_t>(tex->width()) * tex->height() * 4, b.decoded);
        EXPECT_LE(tex->bytes().size(), b.file);
        std::printf("%s: %d x %d, %zu bytes\n", b.atlas, tex->width(), tex->height(), tex->bytes().size());
    }
    // The 2x sprite is twice the 1x one, for every creature.
    for (const ItemCfg* item : ConfigManager::GetConfigList<ItemCfg>()) {
        kw::Sprite* small = AtlasManager::GetSprite(item->Icon);
        kw::Sprite* large = AtlasManager::GetSprite("ItemsLarge" + item->Icon.substr(item->Icon.find('/')));
        ASSERT_TRUE(small && large) << item->ID;
        EXPECT_EQ(large->rect().width, 2 * small->rect().width) << item->ID;
    }
}

}  // namespace
}  // namespace kindwater::test
