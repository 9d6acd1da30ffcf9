/*
 * Loads assets by path and checks what comes back, first from a folder of fixture files and then
 * from damaged files written on the spot. The tests read the fixture's log() to tell a silent miss
 * from a reported error, and call Frames() to move the engine on so that asynchronous requests can
 * finish. Pointer comparisons show that repeated, nested and asynchronous lookups of one path
 * reach the same object. The later tests unload assets, reset the engine or switch the data path,
 * and then check what still answers.
 */
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AnimatorController.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace {
using kw::Resources;

class ResourcesTest : public kwtest::AssetTest {};

// Runs as one long test because later assets refer to earlier ones: the material and the holder
// are checked against objects that were loaded by path.
TEST_F(ResourcesTest, LoadsEveryAssetTypeFromTheFolder) {
    auto* text = Resources::Load<kw::TextAsset>("Config/LevelCfg");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "1|凡人|0\n2|居士|100\n");
    EXPECT_EQ(text->name(), "LevelCfg");
    EXPECT_EQ(text->path(), "Config/LevelCfg");

    auto* atlas = Resources::Load<kw::Texture>("Sheets/Items");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->width(), 64);
    EXPECT_EQ(atlas->height(), 32);
    ASSERT_EQ(atlas->sprites().size(), 2u);
    // Sprites are found by name inside their sheet. This one is the right half of the 64 × 32
    // image, hence x = 32 and a width of 32, and a name the sheet lacks gives null.
    kw::Sprite* frog = atlas->GetSprite("frog");
    ASSERT_TRUE(frog);
    EXPECT_EQ(frog->rect(), (kw::Rect{32, 0, 32, 32}));
    EXPECT_EQ(frog->pivot(), (kw::Vec2{0.5f, 0}));
    EXPECT_EQ(frog->border(), (kw::Vec4{4, 4, 4, 4}));
    EXPECT_EQ(frog->texture(), atlas);
    EXPECT_FALSE(atlas->GetSprite("toad"));

    // A plain image is one sprite named after it.
    auto* badge = Resources::Load<kw::Sprite>("Sheets/Badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->name(), "Badge");
    EXPECT_EQ(badge->rect(), (kw::Rect{0, 0, 16, 16}));

    auto* clip = Resources::Load<kw::AudioClip>("Audio/click");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), kw::AudioClip::Format::Wav);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samples(), 800);
    // 800 samples at 8000 per second last 0.1 s.
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);

    auto* mat = Resources::Load<kw::Material>("Materials/Grey");
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->shader(), "UI/Grey");
    EXPECT_FLOAT_EQ(mat->GetFloat("_Amount"), 0.75f);
    EXPECT_EQ(mat->GetColor("_Tint"), (kw::Color{0.5f, 0.5f, 0.5f, 1}));
    // Compares pointers, not contents: the material must share the texture loaded above and not
    // decode a copy of its own.
    EXPECT_EQ(mat->GetTexture("_MainTex"), atlas);

    auto* font = Resources::Load<kw::Font>("Fonts/PlayGold");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->isSystemFont());
    EXPECT_EQ(font->family(), "Noto Sans CJK SC");
    EXPECT_EQ(font->style(), "Bold");

    auto* controller = Resources::Load<kw::AnimatorController>("Anim/Fish");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->defaultState(), "swim");
    EXPECT_EQ(controller->states(), (std::vector<std::string>{"swim", "idle"}));
    EXPECT_EQ(controller->parameters(), (std::vector<std::string>{"speed"}));

    auto* proto = Resources::Load<kw::GameObject>("System/UI/Holder");
    ASSERT_TRUE(proto);
    EXPECT_EQ(proto->name(), "Holder");
    // A loaded object is a prototype. Its components can be read, but it is not live in the scene.
    EXPECT_FALSE(proto->IsLive());
    auto* holder = proto->GetComponent<kwtest::ResTestHolder>();
    ASSERT_TRUE(holder);
    // The reference resolves through the built-in folder.
    EXPECT_EQ(holder->asset.Get(), Resources::Load("Sheets/Badge"));

    // Counted last, so it covers the whole run of loads above.
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
}

// Equal pointers prove that the second load returned the first object. A missing path is an
// ordinary answer and stays silent, unlike a damaged file, which must log an error.
TEST_F(ResourcesTest, LoadsOnceAndAMissingAssetIsNothingWithoutALog) {
    EXPECT_EQ(Resources::Load("Config/LevelCfg"), Resources::Load("Config/LevelCfg"));
    EXPECT_FALSE(Resources::Load("Config/Missing"));
    // A path that climbs out of the folder with ".." finds nothing, just as a missing one does.
    EXPECT_FALSE(Resources::Load("../fixtures/assets/Root"));
    // A type that does not fit is nothing too.
    EXPECT_FALSE(Resources::Load<kw::Texture>("Config/LevelCfg"));
    EXPECT_TRUE(log().entries().empty());
}

// The second ref points at a sprite, not at the sheet that is unloaded, so it shows that sprites
// go when their texture goes.
TEST_F(ResourcesTest, UnloadingInvalidatesRefs) {
    kw::Ref<kw::Asset> text(Resources::Load("Config/LevelCfg"));
    kw::Ref<kw::Sprite> carp(Resources::Load<kw::Texture>("Sheets/Items")->GetSprite("carp"));
    ASSERT_TRUE(text && carp);
    Resources::UnloadAsset("Config/LevelCfg");
    Resources::UnloadAsset("Sheets/Items");
    EXPECT_FALSE(text);
    EXPECT_FALSE(carp);
    // Unloading is not final: the next load of the same path brings the asset back.
    EXPECT_TRUE(Resources::Load("Config/LevelCfg"));
}

TEST_F(ResourcesTest, AsyncLoadCompletesInTheNextFrameAndReusesASyncLoad) {
    std::vector<std::string> order;
    auto request = Resources::LoadAsync("Config/LevelCfg");
    request->OnCompleted([&](kw::AsyncOperation&) { order.push_back("first"); });
    auto missing = Resources::LoadAsync("Config/Missing");
    missing->OnCompleted([&](kw::AsyncOperation&) { order.push_back("missing"); });
    EXPECT_FALSE(request->isDone());
    // A synchronous load in the gap returns the asset at once but must not fire the pending
    // callback, which waits for the frame.
    kw::Asset* sync = Resources::Load("Config/LevelCfg");
    EXPECT_TRUE(order.empty());
    Frames(1);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), sync);
    EXPECT_TRUE(missing->isDone());
    // A missing asset still completes its request, with a null result, so a waiting caller is not
    // left hanging.
    EXPECT_FALSE(missing->asset());
    // Callbacks run in the order of the requests.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "missing"}));
    // A late listener is answered at once.
    bool late = false;
    request->OnCompleted([&](kw::AsyncOperation&) { late = true; });
    EXPECT_TRUE(late);
}

TEST_F(ResourcesTest, AsyncLoadsFromBeforeAResetNeverComplete) {
    bool called = false;
    Frames(3);
    Resources::LoadAsync("Config/LevelCfg")->OnCompleted([&](kw::AsyncOperation&) { called = true; });
    // The reset comes between request and completion. The new request then finishes within two
    // frames, which shows that loading works again while the old callback stays silent.
    kw::Engine::Reset();
    auto fresh = Resources::LoadAsync("Root");
    Frames(2);
    EXPECT_FALSE(called);
    EXPECT_TRUE(fresh->isDone());
}

// Files that are damaged: each gives nothing and one error naming the file.
TEST_F(ResourcesTest, MalformedFilesGiveNothingAndAnError) {
    const std::string data = kwtest::MakeTempDir("badassets");
    // The files go into an "assets" folder below the directory that is passed to SetDataPath.
    const std::string root = data + "/assets";
    std::filesystem::create_directories(root);
    const struct {
        const char* file;
        const char* content;
        const char* path;
    } cases[] = {
        {"NoImage.atlas.json", "{\"sprites\": []}", "NoImage"},
        {"Gone.atlas.json", "{\"image\": \"Gone.png\"}", "Gone"},
        {"Escape.atlas.json", "{\"image\": \"../../secret.png\"}", "Escape"},
        {"Broken.mat.json", "[1, 2", "Broken"},
        {"NotPng.png", "GIF89a....................", "NotPng"},
        {"Nameless.fontref", "{}", "Nameless"},
        {"Bad.json", "{\"name\": 3}", "Bad"},
    };
    // Each stream is a temporary that closes at the end of its statement, so every file is
    // complete on disk before the first load.
    for (auto& c : cases) std::ofstream(root + "/" + c.file) << c.content;
    kw::Application::SetDataPath(data);
    for (auto& c : cases) {
        // Cleared for each case, so the count of one belongs to this file alone.
        log().Clear();
        EXPECT_FALSE(Resources::Load(c.path)) << c.file;
        EXPECT_EQ(log().Count(kw::LogLevel::Error), 1) << c.file;
    }
}

}  // namespace
