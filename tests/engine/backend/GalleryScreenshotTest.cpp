/*
 * Runs the game once as a separate process, loads the PNG it writes and lets the tests judge the
 * pixels. The suite setup keeps the exit code and the picture in static members that the tests
 * share, and the per-test setup fails each test if either is bad. Regions are scaled from canvas
 * units to picture pixels, then compared with the paper colour or checked for hue. The checks use
 * thresholds, not a stored reference picture, so small changes in rendering pass.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/EngineTest.h"

namespace {

// The gallery scene shot headless by the real game, read back and looked at region by region.
// Regions are in canvas units (1080 × 1920, from the top-left), as the scene places them.
class GalleryScreenshot : public ::testing::Test {
protected:
    // Runs once for the whole suite, since starting the game is the slow part. A missing or
    // unreadable file leaves png null, which SetUp reports. Converting to ARGB8888 gives every
    // pixel one 32-bit word with red at bit 16, green at 8 and blue at 0, as Channel expects.
    static void SetUpTestSuite() {
        const std::string dir = kwtest::MakeTempDir("gallery");
        const std::string out = dir + "/gallery.png";
        const std::string cmd = std::string(KINDWATER_BINARY_DIR) + "/app/kindwater --headless --fast --scene Gallery" +
                                " --log-level warning --screenshot " + out + " --data-dir " + dir + "/data";
        exitCode = std::system(cmd.c_str());
        if (SDL_Surface* raw = IMG_Load(out.c_str())) {
            png = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    static void TearDownTestSuite() {
        if (png) SDL_FreeSurface(png);
        png = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(exitCode, 0);
        ASSERT_NE(png, nullptr) << "no screenshot was written";
    }

    // The pitch is the row length in bytes and may include padding, so a quarter of it, not the
    // width, steps from row to row. Nothing checks the range: x and y must lie inside the picture.
    static uint32_t At(int x, int y) { return static_cast<uint32_t*>(png->pixels)[y * (png->pitch / 4) + x]; }
    static int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
    // Sum of the red, green and blue differences, from 0 to 765; alpha is ignored.
    static int Distance(uint32_t a, uint32_t b) {
        return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
               std::abs(Channel(a, 0) - Channel(b, 0));
    }
    // Fraction of the region's pixels that differ clearly from the colour c.
    static double Differing(int x, int y, int w, int h, uint32_t c) {
        // One scale serves both axes because the picture has the canvas's shape. In a picture 540
        // wide it is 0.5, so the header panel at (60, 50), 960 × 190, covers columns 30 to 509 and
        // rows 25 to 119.
        const float s = static_cast<float>(png->w) / 1080.f;
        const int x0 = static_cast<int>(x * s), y0 = static_cast<int>(y * s);
        const int x1 = static_cast<int>((x + w) * s), y1 = static_cast<int>((y + h) * s);
        int n = 0, differ = 0;
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px, ++n)
                if (Distance(At(px, py), c) > 24) ++differ;
        // A region that shrinks to no pixels counts as 0, which avoids dividing by zero and fails
        // the widget check.
        return n ? static_cast<double>(differ) / n : 0;
    }

    // Starts at -1 so that a run that never took place cannot pass for a success.
    static inline int exitCode = -1;
    static inline SDL_Surface* png = nullptr;
};

TEST_F(GalleryScreenshot, IsTheCanvasShapeAndNotBlank) {
    EXPECT_EQ(png->w * 16, png->h * 9);
    std::set<uint32_t> colours;
    // Every third pixel each way is enough to count colours; the mask drops alpha.
    for (int y = 0; y < png->h; y += 3)
        for (int x = 0; x < png->w; x += 3) colours.insert(At(x, y) & 0xFFFFFF);
    EXPECT_GT(colours.size(), 500u);
}

TEST_F(GalleryScreenshot, EveryWidgetStandsOutFromThePaper) {
    const uint32_t paper = At(4, 4);
    EXPECT_LT(Distance(paper, 0xF3EBDD), 8);
    // The last number is the smallest share of the region that must differ from the paper. The
    // toggle box is 32 × 32 pixels in a picture 540 wide, so 0.3 asks for at least 308 of its 1024
    // pixels.
    const struct {
        const char* name;
        int x, y, w, h;
        double atLeast;
    } widgets[] = {
        {"header panel", 60, 50, 960, 190, 0.2},  // paper on paper: its frame and text
        {"simple image", 60, 340, 180, 180, 0.5},
        {"sliced image", 255, 340, 240, 180, 0.5},
        {"filled image", 510, 340, 180, 180, 0.5},
        {"grey icon", 705, 340, 150, 180, 0.5},
        {"dark icon", 870, 340, 150, 180, 0.5},
        {"progress bar", 60, 590, 960, 44, 0.5},
        {"text panel", 60, 730, 960, 470, 0.2},
        {"release button", 60, 1295, 300, 110, 0.5},
        {"locked button", 720, 1295, 300, 110, 0.5},
        {"toggle box", 60, 1434, 64, 64, 0.3},
        {"slider track", 510, 1472, 500, 36, 0.5},
        {"input field", 500, 1526, 520, 64, 0.3},
        {"scroll area", 60, 1600, 960, 280, 0.5},
        {"section title", 60, 270, 300, 56, 0.05},  // text: thin strokes
    };
    for (const auto& w : widgets) EXPECT_GE(Differing(w.x, w.y, w.w, w.h, paper), w.atLeast) << w.name;
}

TEST_F(GalleryScreenshot, TintsAndEmojiShowInTheirColours) {
    const float s = static_cast<float>(png->w) / 1080.f;
    // Inside the grey icon: no hue anywhere.
    for (int y = 400; y < 460; y += 4)
        for (int x = 750; x < 810; x += 4) {
            const uint32_t p = At(static_cast<int>(x * s), static_cast<int>(y * s));
            EXPECT_LE(std::abs(Channel(p, 16) - Channel(p, 0)), 6) << x << "," << y;
        }
    // The emoji line carries strongly saturated pixels (colour glyphs, not outlines).
    int saturated = 0;
    for (int y = 988; y < 1052; y += 2)
        for (int x = 110; x < 500; x += 2) {
            const uint32_t p = At(static_cast<int>(x * s), static_cast<int>(y * s));
            // The gap between the strongest and weakest channel measures saturation: grey gives 0
            // and the paper 0xF3EBDD gives 243 - 221 = 22, far below the limit of 100.
            const int hi = std::max({Channel(p, 16), Channel(p, 8), Channel(p, 0)});
            const int lo = std::min({Channel(p, 16), Channel(p, 8), Channel(p, 0)});
            if (hi - lo > 100) ++saturated;
        }
    EXPECT_GT(saturated, 100);
}

}  // namespace
