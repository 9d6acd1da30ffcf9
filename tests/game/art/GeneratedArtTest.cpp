// The art and sound that tools/artgen writes into the build's data/assets, read the way the game
// reads them: atlases through AtlasManager (from the folder and from bundles), clips as files.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Loudness.h"
#include "engine/assets/Texture.h"
#include "src/config/BuffCfg.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/config/MapCfg.h"
#include "src/config/SpeciesCfg.h"
#include "tests/game/res/ResTestSupport.h"

namespace {
namespace fs = std::filesystem;
using kindwater::AtlasManager;
using kindwater::ConfigManager;

const std::string kShipped = std::string(KINDWATER_BINARY_DIR) + "/data";

class GeneratedArtTest : public kwtest::ResTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ResTest::SetUp();
        ConfigManager::Clear();
        if (GetParam()) {
            // Bundles built from the shipped folder, as the build does.
            const std::string data = kwtest::MakeTempDir("art-bundles");
            kindwater::tool::BundleBuilder::Options options;
            options.sourceDir = kShipped + "/assets";
            options.outDir = data + "/" + kindwater::ResConst::AssetDir;
            options.bundleName = [](const std::string& p) { return kindwater::ResConst::BundleNameOfAsset(p); };
            auto report = kindwater::tool::BundleBuilder::Build(options);
            ASSERT_TRUE(report.ok) << (report.errors.empty() ? "" : report.errors.front());
            kw::Application::SetDataPath(data);
            RM::SetLoadAbOverride(true);
            RM::Instance()->Init(nullptr);
        } else {
            kw::Application::SetDataPath(kShipped);
            RM::SetLoadAbOverride(false);
        }
    }
    void TearDown() override {
        ConfigManager::Clear();
        ResTest::TearDown();
    }

    // The sprite exists, lies inside its texture and the texture is a real image.
    void ExpectSprite(const std::string& path) {
        SCOPED_TRACE(path);
        kw::Sprite* sprite = AtlasManager::GetSprite(path);
        ASSERT_TRUE(sprite);
        ASSERT_TRUE(sprite->texture());
        const kw::Rect r = sprite->rect();
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, sprite->texture()->width());
        EXPECT_LE(r.y + r.height, sprite->texture()->height());
    }
};

TEST_P(GeneratedArtTest, EverySpriteTheTablesNameIsInItsAtlas) {
    for (const auto* item : ConfigManager::GetConfigList<kindwater::ItemCfg>()) ExpectSprite(item->Icon);
    for (const auto* map : ConfigManager::GetConfigList<kindwater::MapCfg>()) {
        ExpectSprite(map->Icon);
        ExpectSprite(map->Map);
    }
    // Species, chests and buffs carry no icon column: their sprites are named by row id.
    for (const auto* s : ConfigManager::GetConfigList<kindwater::SpeciesCfg>()) ExpectSprite("Species/" + s->ID);
    for (const auto* c : ConfigManager::GetConfigList<kindwater::ChestCfg>()) ExpectSprite("Chests/" + c->ID);
    for (const auto* b : ConfigManager::GetConfigList<kindwater::BuffCfg>()) ExpectSprite("Buffs/" + b->ID);
    EXPECT_FALSE(ConfigManager::GetConfigList<kindwater::ItemCfg>().empty());
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
}

TEST_P(GeneratedArtTest, CommonIconsAndNineSliceFramesAreThere) {
    for (const char* name : {"power", "merit", "lock", "bag", "chest", "map", "ad", "close", "hand"})
        ExpectSprite(std::string("Common/") + name);
    // Frames stretch only between their borders, so each border leaves a middle to stretch.
    for (const char* name : {"panel", "panel_jade", "button_jade", "button_gold", "button_grey", "bar_track",
                             "bar_fill_gold", "slot", "dim", "guide_frame", "bubble"}) {
        SCOPED_TRACE(name);
        kw::Sprite* s = AtlasManager::GetSprite(std::string("UI/") + name);
        ASSERT_TRUE(s);
        const kw::Vec4 b = s->border();
        EXPECT_GT(b.x + b.y + b.z + b.w, 0.f);
        EXPECT_LT(b.x + b.z, s->rect().width);
        EXPECT_LT(b.y + b.w, s->rect().height);
    }
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
}

// Their bundle names differ only in case, so in a bundle build they share one bundle.
TEST_P(GeneratedArtTest, TheTwoItemSoundsLoadApart) {
    auto* chest = RM::LoadPrefabSync<kw::AudioClip>("Audio/UI/getItem");
    auto* bag = RM::LoadPrefabSync<kw::AudioClip>("Audio/UI/getitem");
    ASSERT_TRUE(chest && bag);
    EXPECT_NE(chest, bag);
    EXPECT_NE(chest->bytes(), bag->bytes());
    EXPECT_TRUE(RM::LoadPrefabSync<kw::AudioClip>("Audio/Music/temple"));
}

INSTANTIATE_TEST_SUITE_P(BothSources, GeneratedArtTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bundles" : "Folder"; });

// ---- pixels --------------------------------------------------------------------------------

class GeneratedPixelsTest : public kwtest::ResTest {
protected:
    void SetUp() override {
        ResTest::SetUp();
        kw::Application::SetDataPath(kShipped);
        RM::SetLoadAbOverride(false);
    }
    void TearDown() override {
        for (auto* s : m_surfaces) SDL_FreeSurface(s);
        ResTest::TearDown();
    }
    // Alpha (0..255) of a point given in sprite pixels from the sprite's top-left corner.
    int Alpha(const std::string& path, float fx, float fy) {
        kw::Sprite* sprite = AtlasManager::GetSprite(path);
        if (!sprite) return -1;
        SDL_Surface* rgba = Decode(sprite->texture());
        if (!rgba) return -1;
        const kw::Rect r = sprite->rect();
        // Rects count from the bottom of the texture, image rows from the top.
        const int x = static_cast<int>(r.x + fx * r.width);
        const int y = static_cast<int>(sprite->texture()->height() - (r.y + r.height) + fy * r.height);
        const auto* px = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return px[3];
    }

private:
    SDL_Surface* Decode(kw::Texture* tex) {
        const std::string& bytes = tex->bytes();
        SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!raw) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
        SDL_FreeSurface(raw);
        m_surfaces.push_back(rgba);
        return rgba;
    }
    std::vector<SDL_Surface*> m_surfaces;
};

TEST_F(GeneratedPixelsTest, IconsSitOnRoundBackgroundsAndFramesHaveTheirShape) {
    struct Case {
        std::string sprite;
        float x, y;
        int minAlpha, maxAlpha;
    };
    const std::vector<Case> cases = {
        {"Items/crucian", 0.5f, 0.5f, 250, 255},    // the middle of an icon is solid
        {"Items/crucian", 0.02f, 0.02f, 0, 10},     // its corner is outside the round background
        {"Maps/river_icon", 0.03f, 0.03f, 0, 10},
        {"Chests/1", 0.5f, 0.5f, 250, 255},
        {"Maps/river", 0.5f, 0.02f, 255, 255},      // a map picture fills its box up to its rounded corners
        {"Maps/river", 0.01f, 0.01f, 0, 10},
        {"Maps/seaside", 0.5f, 0.9f, 255, 255},
        {"UI/panel", 0.5f, 0.5f, 255, 255},
        {"UI/guide_frame", 0.5f, 0.5f, 0, 10},      // the tutorial frame shows what lies under it
        {"UI/dim", 0.5f, 0.5f, 120, 200},           // the modal background dims, not hides
        {"Common/hand", 0.5f, 0.5f, 0, 255},        // an overlay glyph with no background: any alpha
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        const int a = Alpha(c.sprite, c.x, c.y);
        EXPECT_GE(a, c.minAlpha);
        EXPECT_LE(a, c.maxAlpha);
    }
}

// ---- sounds --------------------------------------------------------------------------------

struct Pcm {
    int rate = 0, channels = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks rather than assuming a 44-byte header.
Pcm DecodeWav(const std::string& b) {
    Pcm out;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return out;
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24); };
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = u32(at + 4);
        if (at + 8 + size > b.size()) return Pcm{};
        if (id == "fmt " && size >= 16 && u16(at + 8) == 1) {
            out.channels = u16(at + 10);
            out.rate = static_cast<int>(u32(at + 12));
            out.bits = u16(at + 22);
        } else if (id == "data") {
            out.samples.resize(size / 2);
            std::memcpy(out.samples.data(), b.data() + at + 8, out.samples.size() * 2);
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

class GeneratedSoundTest : public GeneratedPixelsTest {};

TEST_F(GeneratedSoundTest, EffectsAreShortCleanMonoClips) {
    struct Case {
        const char* id;
        float minSeconds, maxSeconds;
    };
    // "UI/getItem" and "UI/getitem" are two sounds.
    const Case cases[] = {{"UI/click", 0.03f, 0.2f},   {"UI/paper", 0.2f, 0.8f},  {"UI/refuse", 0.15f, 0.6f},
                          {"UI/getItem", 0.2f, 1.0f},  {"UI/getitem", 0.05f, 0.3f}, {"UI/merit", 0.1f, 0.6f},
                          {"UI/add", 0.2f, 1.2f},      {"UI/obj_pick", 0.05f, 0.4f}};
    std::vector<std::string> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* clip = kw::Resources::Load<kw::AudioClip>(std::string("Audio/") + c.id);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->format(), kw::AudioClip::Format::Wav);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        const Pcm pcm = DecodeWav(clip->bytes());
        ASSERT_EQ(pcm.bits, 16);
        ASSERT_EQ(static_cast<long>(pcm.samples.size()), clip->samples());
        int peak = 0;
        for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 6000) << "audible";
        EXPECT_LT(peak, 32000) << "no clipping";
        // Soft edges: a clip that starts or stops mid-wave clicks.
        EXPECT_LT(std::abs(pcm.samples.front()), 400);
        EXPECT_LT(std::abs(pcm.samples.back()), 400);
        EXPECT_TRUE(std::find(seen.begin(), seen.end(), clip->bytes()) == seen.end()) << "each sound is its own";
        seen.push_back(clip->bytes());
    }
}

// Every clip the build writes, found on disk so a new one cannot slip past: music is levelled to
// about -20 LUFS and kept off full scale, every effect (and any jingle) peaks at -6 dBFS or less.
TEST(GeneratedMixTest, EveryClipMeetsItsLoudnessTarget) {
    int music = 0, effects = 0;
    for (const auto& e : fs::recursive_directory_iterator(kShipped + "/assets/Audio")) {
        if (!e.is_regular_file() || e.path().extension() != ".wav") continue;
        const std::string rel = fs::relative(e.path(), kShipped + "/assets/Audio").generic_string();
        SCOPED_TRACE(rel);
        std::ifstream in(e.path(), std::ios::binary);
        const Pcm pcm = DecodeWav(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        ASSERT_EQ(pcm.bits, 16);
        ASSERT_EQ(pcm.channels, 1);
        std::vector<float> s(pcm.samples.size());
        for (size_t i = 0; i < s.size(); ++i) s[i] = pcm.samples[i] / 32768.f;
        const double peak = kw::Loudness::PeakDbfs(s.data(), s.size());
        if (rel.rfind("Music/", 0) == 0) {
            const double lufs = kw::Loudness::Integrated(s.data(), s.size(), pcm.rate);
            EXPECT_NEAR(lufs, -20.0, 1.0);
            EXPECT_LT(peak, -0.5) << "the limiter keeps music off full scale";
            ++music;
        } else {
            EXPECT_LE(peak, -6.0);
            EXPECT_GT(peak, -20.0) << "still audible";
            ++effects;
        }
    }
    EXPECT_GT(music, 0);
    EXPECT_GT(effects, 0);
}

// The meter itself, on signals whose loudness is known: a full-scale 997 Hz sine reads -3.01
// LUFS; 10 dB quieter reads 10 LU less; silence and the quiet tail of a clip are gated out.
TEST(LoudnessTest, MeasuresKnownSignals) {
    const int rate = 48000;
    auto sine = [&](float amp, float seconds) {
        std::vector<float> s(static_cast<size_t>(seconds * rate));
        for (size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(6.283185307f * 997.f * i / rate);
        return s;
    };
    auto full = sine(1.f, 5.f);
    EXPECT_NEAR(kw::Loudness::Integrated(full.data(), full.size(), rate), -3.01, 0.1);
    auto quiet = sine(std::pow(10.f, -0.5f), 5.f);
    EXPECT_NEAR(kw::Loudness::Integrated(quiet.data(), quiet.size(), rate), -13.01, 0.1);
    EXPECT_NEAR(kw::Loudness::PeakDbfs(quiet.data(), quiet.size()), -10.0, 0.01);
    // Same tone at 32 kHz: the weighting is derived per rate, not tabled for 48 kHz.
    std::vector<float> at32(32000 * 5);
    for (size_t i = 0; i < at32.size(); ++i) at32[i] = std::sin(6.283185307f * 997.f * i / 32000);
    EXPECT_NEAR(kw::Loudness::Integrated(at32.data(), at32.size(), 32000), -3.01, 0.1);
    // Five seconds of tone then five of silence: the silence is gated, the level stays (but
    // for the few blocks that straddle the edge).
    full.resize(full.size() * 2, 0.f);
    EXPECT_NEAR(kw::Loudness::Integrated(full.data(), full.size(), rate), -3.01, 0.2);
    std::vector<float> silent(rate, 0.f);
    EXPECT_TRUE(std::isinf(kw::Loudness::Integrated(silent.data(), silent.size(), rate)));
}

// ---- the generator -------------------------------------------------------------------------

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ArtGenerator, AFreshRunWritesTheSameBytesAsTheBuildAndOnlyItsOwnFolders) {
    const std::string out = kwtest::MakeTempDir("artgen");
    const std::string cmd = std::string(KINDWATER_BINARY_DIR) + "/tools/artgen --assets " + KINDWATER_ASSETS_DIR +
                            " --out " + out + " > " + out + "/../artgen.log 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), out).generic_string();
        SCOPED_TRACE(rel);
        EXPECT_TRUE(rel.rfind("Atlases/", 0) == 0 || rel.rfind("Audio/", 0) == 0);
        EXPECT_EQ(ReadAll(e.path()), ReadAll(kShipped + "/assets/" + rel)) << "differs from the build's copy";
        ++files;
    }
    EXPECT_GT(files, 0);
    // Generated folders are never links into the source tree.
    EXPECT_FALSE(fs::exists(std::string(KINDWATER_ASSETS_DIR) + "/Atlases"));
    EXPECT_FALSE(fs::exists(std::string(KINDWATER_ASSETS_DIR) + "/Audio"));
    EXPECT_FALSE(fs::is_symlink(kShipped + "/assets/Atlases"));
    EXPECT_FALSE(fs::is_symlink(kShipped + "/assets/Audio"));
}


// A creature's picture that cannot be drawn stops the art run, naming the file, so a broken SVG
// never ships as a blank icon; a creature with no picture yet gets a stand-in, and a warning.
TEST(ArtGenerator, ABrokenPictureStopsTheRunAndAMissingOneIsNamed) {
    // The source assets, linked entry by entry, with a copy of the creatures' pictures to spoil.
    const fs::path assets = kwtest::MakeTempDir("artgen-assets");
    fs::create_directories(assets / "Art");
    for (const auto& e : fs::directory_iterator(KINDWATER_ASSETS_DIR))
        if (e.path().filename() != "Art") fs::create_directory_symlink(e.path(), assets / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(KINDWATER_ASSETS_DIR) / "Art"))
        if (e.path().filename() != "Items") fs::create_directory_symlink(e.path(), assets / "Art" / e.path().filename());
        else fs::copy(e.path(), assets / "Art" / "Items", fs::copy_options::recursive);
    // The first creature of the item table, by its id.
    const std::string table = ReadAll(fs::path(KINDWATER_ASSETS_DIR) / "Config" / "ItemCfg.txt");
    const std::string id = table.substr(table.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0, table.find('|') - (table.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0));
    ASSERT_FALSE(id.empty());
    const fs::path picture = assets / "Art" / "Items" / (id + ".svg");
    ASSERT_TRUE(fs::exists(picture));
    const std::string out = kwtest::MakeTempDir("artgen-spoilt"), log = out + "/../artgen-spoilt.log";
    const std::string cmd = std::string(KINDWATER_BINARY_DIR) + "/tools/artgen --assets " + assets.string() + " --out " + out + " > " + log + " 2>&1";

    std::ofstream(picture, std::ios::trunc) << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 128 128\"><path d=";
    EXPECT_NE(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_NE(ReadAll(log).find(picture.filename().string()), std::string::npos) << ReadAll(log);

    fs::remove(picture);
    EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadAll(log);
    EXPECT_NE(ReadAll(log).find("'" + id + "'"), std::string::npos) << ReadAll(log);
}

}  // namespace
