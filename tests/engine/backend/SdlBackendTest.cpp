/*
 * Checks the SDL backend through an offscreen window: layout, drawing, screenshots, input mapping,
 * quitting, text entry and text measuring. Input tests hand events to HandleEvent and then drain
 * the global pointer or text queue to see what came out. Drawing tests give the backend a source
 * that fills a draw list, run engine frames, and read the frame counter or the saved PNG. The last
 * suite needs no window and checks the window size arithmetic with a table of displays.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "engine/core/Keyboard.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextService.h"
#include "tests/engine/backend/BackendTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

// Each test gets a fresh backend already attached to the engine, so plain Frames calls draw.
// Pointer and keyboard state is global and is cleared first, or input left by an earlier test
// could turn up in this one.
class SdlBackendTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kw::PointerInput::Clear();
        kw::Keyboard::Clear();
        backend = kw::SdlBackend::Create({.headless = true});
        ASSERT_NE(backend, nullptr);
        backend->AttachToEngine();
    }
    void TearDown() override {
        // The backend goes before the text service is uninstalled, so it is gone by the time the
        // globals it works with are reset.
        backend.reset();
        kw::TextService::Install(nullptr);
        kw::PointerInput::Clear();
        EngineTest::TearDown();
    }
    std::unique_ptr<kw::SdlBackend> backend;
};

TEST_F(SdlBackendTest, OffscreenWindowIsTheCanvasShapeAndSetsTheScreen) {
    EXPECT_EQ(backend->letterbox(), (kw::Rect{0, 0, 540, 960}));
    EXPECT_EQ(kw::Screen::width(), 540);
    EXPECT_EQ(kw::Screen::height(), 960);
}

TEST_F(SdlBackendTest, DrawsEachFrameAndSavesTheRequestedOne) {
    backend->SetDrawListSource([](kw::DrawList& list) {
        list.clearColor = kw::Color::FromRgba8(0xF5, 0xEC, 0xDB);
        // Draw lists count from the bottom-left, while PNG rows count from the top. The 100 × 50
        // quad therefore lands in rows 910 to 959 of the picture, which is why (10, 950) below is
        // inside it.
        kwtest::AddQuad(list, 0, 0, 100, 50, kw::Color::FromRgba8(0x3F, 0x8F, 0x7A));
    });
    backend->PumpEvents();
    Frames(2);
    EXPECT_EQ(backend->framesDrawn(), 2u);

    const std::string path = dataDir() + "/shots/frame.png";
    backend->RequestScreenshot(path);
    backend->PumpEvents();
    Frames(1);
    // The request is finished within the one frame, so the file can be read straight away.
    EXPECT_FALSE(backend->ScreenshotPending());
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // A loaded PNG may use another pixel layout; ARGB8888 puts alpha in the top byte, so the
    // opaque colours compare as 0xFF followed by red, green and blue.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    const auto at = [&](int x, int y) { return static_cast<uint32_t*>(png->pixels)[y * png->pitch / 4 + x]; };
    EXPECT_EQ(at(10, 950), 0xFF3F8F7Au);   // the jade quad, bottom-left
    EXPECT_EQ(at(300, 300), 0xFFF5ECDBu);  // paper
    SDL_FreeSurface(png);
}

TEST_F(SdlBackendTest, DrawingOnlyForScreenshotsStillTakesTheRequestedShot) {
    int built = 0;
    backend->SetDrawListSource([&built](kw::DrawList& list) {
        ++built;
        list.clearColor = kw::Color::FromRgba8(0xF5, 0xEC, 0xDB);
    });
    int prepared = 0;
    // The second argument is called on frames that are not drawn, in place of building the draw
    // list.
    backend->SetDrawOnlyForScreenshots(true, [&prepared] { ++prepared; });
    backend->PumpEvents();
    Frames(3);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(prepared, 3);  // the layout still runs on every skipped frame
    EXPECT_EQ(backend->framesDrawn(), 0u);

    const std::string path = dataDir() + "/shots/only.png";
    // A pending request makes the next frame a drawn one: the source runs once, and the two frames
    // after the shot leave the count at 1.
    backend->RequestScreenshot(path);
    backend->PumpEvents();
    Frames(1);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(backend->lastScreenshotOk());
    SDL_Surface* shot = IMG_Load(path.c_str());
    EXPECT_NE(shot, nullptr) << IMG_GetError();
    // The check above does not stop the test, so shot may be null here; SDL_FreeSurface ignores
    // null.
    SDL_FreeSurface(shot);
    // Skipped frames are not lost draws: the hook stays in place and nothing re-attaches.
    backend->PumpEvents();
    Frames(2);
    EXPECT_EQ(built, 1);
}

TEST_F(SdlBackendTest, DrawingComesBackAfterAnEngineReset) {
    Frames(1);
    EXPECT_EQ(backend->framesDrawn(), 1u);
    kw::Engine::Reset();  // drops every hook
    // AttachToEngine is not called again: pumping events before the next frame is enough for
    // drawing to resume. The count goes on from 1 to 2, and then to exactly 3, which shows that
    // the backend has not been hooked in twice.
    backend->PumpEvents();
    Frames(1);
    EXPECT_EQ(backend->framesDrawn(), 2u);
    backend->PumpEvents();
    Frames(1);
    EXPECT_EQ(backend->framesDrawn(), 3u);
}

// Six events go in and four samples come out, because the two presses outside the window are
// dropped. Mouse positions are window pixels from the top, so y = 900 becomes 960 - 900 = 60.
TEST_F(SdlBackendTest, PointerEventsBecomeBottomLeftSamples) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 900;
    backend->HandleEvent(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
    e.wheel.mouseX = 10;
    e.wheel.mouseY = 900;
    backend->HandleEvent(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.5 × 540 = 270 across, and 0.25 from
    // the top is (1 - 0.25) × 960 = 720 from the bottom.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    backend->HandleEvent(e);
    e.type = SDL_FINGERUP;
    backend->HandleEvent(e);

    // Presses on the bars never reach the UI (the window here has none: outside the window).
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 78;
    // A fraction of 1.5 is column 810, beyond the 540-pixel window.
    e.tfinger.x = 1.5f;
    backend->HandleEvent(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = -5;
    backend->HandleEvent(e);

    const auto samples = kw::PointerInput::Drain();
    ASSERT_EQ(samples.size(), 4u);
    // The mouse has the id -1, which keeps it apart from fingers; those are numbered from 0
    // whatever id SDL gave them, here 77.
    EXPECT_EQ(samples[0].id, -1);
    EXPECT_EQ(samples[0].phase, kw::PointerSample::Phase::Down);
    EXPECT_EQ(samples[0].position, (kw::Vec2{10, 60}));
    EXPECT_EQ(samples[1].phase, kw::PointerSample::Phase::Scroll);
    EXPECT_EQ(samples[1].position, (kw::Vec2{10, 60}));  // where the mouse is
    EXPECT_EQ(samples[1].scrollDelta, (kw::Vec2{0, 1.5f}));
    EXPECT_EQ(samples[2].id, 0);  // the first finger
    EXPECT_EQ(samples[2].position, (kw::Vec2{270, 720}));
    EXPECT_EQ(samples[3].phase, kw::PointerSample::Phase::Up);
}

TEST_F(SdlBackendTest, AWideWindowLetterboxesTheCanvasAndMapsPointersIntoIt) {
    SDL_SetWindowSize(backend->window(), 960, 960);
    // Called by hand because the test pumps no events after resizing. The canvas keeps its 540 ×
    // 960 and is centred, leaving bars of (960 - 540) / 2 = 210 on each side.
    backend->UpdateLayout();
    EXPECT_EQ(backend->letterbox(), (kw::Rect{210, 0, 540, 960}));
    // The screen width is that of the canvas, not of the 960-pixel window.
    EXPECT_EQ(kw::Screen::width(), 540);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;  // on the left bar
    e.button.y = 500;
    backend->HandleEvent(e);
    // Column 220 is 10 pixels inside the canvas, which starts at 210, so the sample reads (10,
    // 60); the press at column 100 falls on the bar and leaves no sample.
    e.button.x = 220;
    e.button.y = 900;
    backend->HandleEvent(e);
    const auto samples = kw::PointerInput::Drain();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].position, (kw::Vec2{10, 60}));

    // The picture: bars either side of the canvas's clear colour.
    backend->SetDrawListSource([](kw::DrawList& list) { list.clearColor = kw::Color::White(); });
    const std::string path = dataDir() + "/wide.png";
    backend->RequestScreenshot(path);
    Frames(1);
    EXPECT_TRUE(backend->lastScreenshotOk());
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 540);  // the canvas only, without its bars
    SDL_FreeSurface(png);
}

TEST_F(SdlBackendTest, EscapeAndWindowCloseAskToQuit) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    backend->HandleEvent(e);
    EXPECT_TRUE(kw::Application::isQuitRequested());
    // Without this reset the second check would pass on the request made by Escape.
    kw::Application::ResetQuit();
    e = {};
    e.type = SDL_QUIT;
    backend->HandleEvent(e);
    EXPECT_TRUE(kw::Application::isQuitRequested());
}

TEST_F(SdlBackendTest, AFocusedFieldTakesTypedTextAndItsEditingKeysEscapeIncluded) {
    kw::TextInput::Clear();
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "鱼", sizeof e.text.text);
    backend->HandleEvent(e);  // no field: dropped
    EXPECT_TRUE(kw::TextInput::Drain().empty());

    kw::TextInput::SetWanted(true);
    // SetWanted only records the wish; pumping events is what switches SDL's text input on, and
    // off again further down.
    backend->PumpEvents();
    EXPECT_TRUE(SDL_IsTextInputActive());
    backend->HandleEvent(e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    backend->HandleEvent(key);
    const auto events = kw::TextInput::Drain();
    // The same text event that was dropped before is now accepted, and the queue keeps the order
    // of arrival: text first, then the key.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text, "鱼");
    EXPECT_TRUE(events[1].isKey);
    EXPECT_EQ(events[1].key, kw::TextInput::Key::Escape);
    EXPECT_FALSE(kw::Application::isQuitRequested());  // the field's Escape, not the game's

    kw::TextInput::SetWanted(false);
    backend->PumpEvents();
    EXPECT_FALSE(SDL_IsTextInputActive());
    kw::TextInput::Clear();
}

TEST_F(SdlBackendTest, InstallsATextServiceThatMeasuresWithRealFonts) {
    kw::TextStyle style;
    style.fontSize = 40;
    const kw::Vec2 one = kw::TextService::Current().Measure(style, "鱼", 0);
    // The style's font size is 40, so one em is 40 units, and the comparison is exact.
    EXPECT_EQ(one.x, 40.f);  // an ideograph is exactly one em in the CJK face
}

}  // namespace

namespace {

TEST(SdlWindowFitTest, TheWindowFitsNinetyPercentOfTheUsableHeightKeepsItsShapeAndScalesForDenseDisplays) {
    using Size = kw::SdlBackend::Size;
    const Size base{540, 960};
    // The base is multiplied by the scale, then shrunk until it fits 90 % of both usable sides,
    // and rounded to whole pixels. For 1920 × 1050 the height is 0.9 × 1050 = 945 and the width
    // 945 × 540 / 960 = 531.6, which gives 532.
    const struct {
        Size usable;
        float scale;
        Size expected;
    } cases[] = {
        {{1366, 728}, 1.f, {368, 655}},      // a small laptop under its panel: 90 % of 728
        {{1920, 1050}, 1.f, {532, 945}},     // a full-HD desktop is still too short for 960
        {{2560, 1400}, 1.f, {540, 960}},     // room enough: the base size
        {{3840, 2160}, 2.f, {1080, 1920}},   // a dense 4K display doubles it
        {{3840, 2100}, 2.f, {1063, 1890}},   //   up to 90 % of its usable height
        {{600, 2000}, 1.f, {540, 960}},      // a tall narrow display: the width fits too
        {{500, 2000}, 1.f, {450, 800}},      //   and limits it when it is the narrower side
        {{0, 0}, 1.5f, {810, 1440}},         // an unknown display: the scaled base size
    };
    for (const auto& c : cases) {
        const Size got = kw::SdlBackend::FitWindow(base, c.usable, c.scale);
        EXPECT_EQ(got, c.expected) << c.usable.width << "x" << c.usable.height << " at " << c.scale << ": got "
                                   << got.width << "x" << got.height;
        // An unknown display has height 0 and so sets no limit to check.
        if (c.usable.height > 0) {
            EXPECT_LE(got.height, c.usable.height * 0.9);
        }
        // Rounding to whole pixels shifts the shape slightly, as 368 / 655 = 0.5618 against
        // 0.5625, hence the tolerance.
        EXPECT_NEAR(static_cast<float>(got.width) / got.height, 540.f / 960.f, 0.003f);
    }
    // The scale is relative to 96 dots per inch, so 144 gives 1.5. A small excess such as 120 / 96
    // = 1.25 stays at 1, and so does a density of 0.
    EXPECT_EQ(kw::SdlBackend::DensityScale(96), 1.f);
    EXPECT_EQ(kw::SdlBackend::DensityScale(120), 1.f);  // an ordinary laptop panel
    EXPECT_EQ(kw::SdlBackend::DensityScale(144), 1.5f);
    EXPECT_EQ(kw::SdlBackend::DensityScale(192), 2.f);
    EXPECT_EQ(kw::SdlBackend::DensityScale(0), 1.f);
}

}  // namespace
