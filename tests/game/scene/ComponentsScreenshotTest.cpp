/*
 * Runs the built game once for the whole suite, loads the screenshot it writes and judges the
 * picture region by region. Canvas coordinates are turned into image pixels, and the tests compare
 * the share of pixels of some colour, or the mean brightness, with a threshold, so small drawing
 * differences do not matter. The exit code and the picture are shared by the tests, which read
 * them without changing them. The coordinates repeat the scene's layout, so moving something there
 * means changing them here.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/EngineTest.h"

namespace {

// The "Components" scene shot headless by the real game at 1 s of game time, looked at region
// by region. Regions are in canvas units (1080 x 1920, from the top-left), as the scene places them.
class ComponentsScreenshot : public ::testing::Test {
protected:
    // Running the game is slow, so it happens once here. The outcome is only stored, and SetUp
    // turns a failure into a message for the test that needs the picture.
    static void SetUpTestSuite() {
        const std::string dir = kwtest::MakeTempDir("components");
        const std::string out = dir + "/components.png";
        const std::string cmd = std::string(KINDWATER_BINARY_DIR) + "/app/kindwater --headless --fast --scene Components" +
                                " --log-level warning --screenshot " + out + " --data-dir " + dir + "/data";
        exitCode = std::system(cmd.c_str());
        if (SDL_Surface* raw = IMG_Load(out.c_str())) {
            // A fixed 32-bit format lets At read the channels by shifting, whatever format the
            // file had. The suite owns this copy until TearDownTestSuite.
            png = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    static void TearDownTestSuite() {
        if (png) SDL_FreeSurface(png);
        // Cleared so that a repeated run of the suite in the same process cannot meet a freed
        // surface.
        png = nullptr;
    }
    // A fatal failure here keeps the test body from running, so the helpers may use png without
    // checking it.
    void SetUp() override {
        ASSERT_EQ(exitCode, 0);
        ASSERT_NE(png, nullptr) << "no screenshot was written";
    }

    struct Rgb {
        int r, g, b;
        // Brightness from 0 for black to 765 for white.
        int Light() const { return r + g + b; }
        // Distance between the strongest and weakest channel: 0 for a pure grey, up to 255 for a
        // strong colour.
        int Spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
    };
    // Taken from the width alone, so the picture must keep the canvas's proportions. A width of
    // 540 gives 0.5.
    static float Scale() { return static_cast<float>(png->w) / 1080.f; }
    static Rgb At(int x, int y) {
        // Clamping keeps a point on or beyond the border on the last pixel, inside the buffer.
        const int px = std::clamp(static_cast<int>(x * Scale()), 0, png->w - 1);
        const int py = std::clamp(static_cast<int>(y * Scale()), 0, png->h - 1);
        // The pitch is the row length in bytes and may include padding, so a quarter of it, not
        // the width, is the step between rows.
        const uint32_t p = static_cast<uint32_t*>(png->pixels)[py * (png->pitch / 4) + px];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    // Fraction of the region's pixels (sampled every 2 canvas units) for which test holds.
    static double Fraction(int x, int y, int w, int h, const std::function<bool(Rgb)>& test) {
        int n = 0, hits = 0;
        for (int py = y; py < y + h; py += 2)
            for (int px = x; px < x + w; px += 2, ++n)
                if (test(At(px, py))) ++hits;
        // An empty region counts as 0 instead of dividing by zero.
        return n ? static_cast<double>(hits) / n : 0;
    }
    static double Differing(int x, int y, int w, int h, Rgb c) {
        // The three channel differences are added, so a pixel off by 8 in each sums to 24 and
        // still counts as the same colour.
        return Fraction(x, y, w, h, [c](Rgb p) { return std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) > 24; });
    }
    static double Mean(int x, int y, int w, int h) {
        double sum = 0;
        int n = 0;
        for (int py = y; py < y + h; py += 2)
            for (int px = x; px < x + w; px += 2, ++n) sum += At(px, py).Light();
        return n ? sum / n : 0;
    }
    // The paper, (243, 235, 221), passes none of these three colour tests: its blue is not below
    // 185, its green does not lead its red, and its blue does not lead its green.
    static bool Gold(Rgb p) { return p.r > 200 && p.g > 120 && p.b < p.g - 50; }
    static bool Green(Rgb p) { return p.g > p.r + 40 && p.g > p.b + 20; }
    static bool Pink(Rgb p) { return p.r > 200 && p.b > p.g + 40; }

    static inline int exitCode = -1;
    static inline SDL_Surface* png = nullptr;
};

TEST_F(ComponentsScreenshot, EveryComponentStandsOutFromThePaper) {
    // The corner is checked first, because the regions below are measured against this sample.
    const Rgb paper = At(10, 10);
    EXPECT_LT(std::abs(paper.r - 0xF3) + std::abs(paper.g - 0xEB) + std::abs(paper.b - 0xDD), 8);
    // atLeast is the share of samples that must differ from the paper: low for thin shapes such as
    // the title's letters, high for filled panels.
    const struct {
        const char* name;
        int x, y, w, h;
        double atLeast;
    } regions[] = {
        {"title", 60, 40, 960, 90, 0.05},
        {"list", 60, 170, 480, 760, 0.6},
        {"shrunk label", 580, 170, 440, 60, 0.5},
        {"grown label", 580, 245, 440, 70, 0.5},
        {"tall label", 580, 330, 440, 80, 0.5},
        {"images", 580, 450, 420, 130, 0.4},
        {"progress bar", 580, 610, 440, 44, 0.6},
        {"radar", 640, 680, 320, 280, 0.2},
        {"arrow", 580, 1000, 440, 200, 0.03},
        {"burst panel", 60, 1340, 460, 300, 0.8},
        {"mover panel", 580, 1340, 440, 300, 0.15},
        {"shadow stage", 60, 1680, 960, 200, 0.8},
    };
    for (const auto& r : regions) EXPECT_GE(Differing(r.x, r.y, r.w, r.h, paper), r.atLeast) << r.name;
}

TEST_F(ComponentsScreenshot, TheListShowsItsFirstRowsInAlternatingColours) {
    // Rows are 80 tall with 6 between them, from 190 (the viewport's top) down.
    for (int row = 0; row < 8; ++row) {
        // The middle of the row, right of the label: row 1 spans 276 to 356 and is sampled at 316.
        const Rgb bg = At(500, 190 + row * 86 + 40);
        if (row % 2 == 0) EXPECT_TRUE(bg.g > bg.r) << "row " << row << " is green";
        else EXPECT_TRUE(bg.r > bg.g && bg.g > bg.b) << "row " << row << " is peach";
    }
    // Each row carries its label.
    for (int row = 0; row < 8; ++row)
        EXPECT_GT(Fraction(100, 190 + row * 86 + 20, 140, 40, [](Rgb p) { return p.Light() < 300; }), 0.03) << row;
}

TEST_F(ComponentsScreenshot, GreyHasNoHueAndDarkIsDarker) {
    EXPECT_GT(Fraction(610, 480, 70, 70, [](Rgb p) { return p.Spread() > 60; }), 0.3) << "the plain icon is colourful";
    // A spread of up to 8 allows for rounding, but not one sample may exceed it.
    EXPECT_EQ(Fraction(760, 480, 70, 70, [](Rgb p) { return p.Spread() > 8; }), 0) << "the grey icon";
    EXPECT_LT(Mean(910, 480, 70, 70), Mean(610, 480, 70, 70) * 0.6) << "the dark icon";
}

TEST_F(ComponentsScreenshot, TheBarIsFilledToSevenTenths) {
    // The fill ends at 580 + 0.7 x 440 = 888; the label "7/10" sits in the middle.
    EXPECT_GT(Fraction(600, 636, 160, 10, Gold), 0.8) << "filled";
    // Ends at 880, just short of the fill's end at 888.
    EXPECT_GT(Fraction(840, 636, 40, 10, Gold), 0.8) << "filled up to seven tenths";
    EXPECT_LT(Fraction(920, 640, 80, 10, Gold), 0.1) << "the rest of the track";
}

TEST_F(ComponentsScreenshot, TheRadarIsFilledAndHasSpokes) {
    EXPECT_GT(Fraction(700, 740, 200, 160, Green), 0.3);
    EXPECT_GT(Fraction(640, 680, 320, 280, [](Rgb p) { return p.Light() < 250; }), 0.01) << "dark spokes";
}

TEST_F(ComponentsScreenshot, StarListsShowTheirCountsInColour) {
    // Six slots of 56 from x 150 in rows 70 apart from y 960.
    auto slot = [](int row, int k, const std::function<bool(Rgb)>& test) {
        // The inset of 8 keeps neighbours out: slot 2 of row 1 is sampled from x 270, y 1038.
        return Fraction(150 + k * 56 + 8, 960 + row * 70 + 8, 36, 36, test);
    };
    // Matches bare paper, whose spread is 22 and whose brightness is 699.
    auto empty = [](Rgb p) { return p.Spread() < 30 && p.Light() > 600; };
    for (int k = 0; k < 6; ++k) EXPECT_GT(slot(0, k, empty), 0.95) << "0 stars: slot " << k;
    for (int k = 0; k < 5; ++k) EXPECT_GT(slot(1, k, Gold), 0.2) << "5: slot " << k;
    EXPECT_GT(slot(1, 5, empty), 0.95) << "5: the sixth slot is empty";
    // Counts above six recolour slots from the left: 8 is 6 + 2, so two are green and four stay
    // gold. At 12 all six are green, and at 18 all are pink.
    for (int k = 0; k < 2; ++k) EXPECT_GT(slot(2, k, Green), 0.2) << "8: slot " << k;
    for (int k = 2; k < 6; ++k) EXPECT_GT(slot(2, k, Gold), 0.2) << "8: slot " << k;
    for (int k = 0; k < 6; ++k) EXPECT_GT(slot(3, k, Green), 0.2) << "12: slot " << k;
    for (int k = 0; k < 6; ++k) EXPECT_GT(slot(4, k, Pink), 0.2) << "18: slot " << k;
}

TEST_F(ComponentsScreenshot, EffectsPlayAndFollowTheMover) {
    // Gold stars of the burst on the dark panel.
    EXPECT_GT(Fraction(80, 1360, 420, 260, [](Rgb p) { return p.r > 120 && p.r > p.b + 50; }), 0.01);
    // The mover has climbed from its start near the panel's bottom, with pink sparkles on it.
    EXPECT_LT(Fraction(740, 1540, 120, 80, Pink), 0.01) << "no longer at its start";
    // Looking at the new place too rules out a mover that was simply not drawn.
    EXPECT_GT(Fraction(700, 1400, 200, 140, Pink), 0.01) << "sparkles where it is now";
}

TEST_F(ComponentsScreenshot, ThePlanarShadowFallsBesideTheCaster) {
    // The stage's colour, and the chest's shadow lying to its lower right.
    const Rgb stage = At(100, 1700);
    // Both strips share height and size, so the shadow is what sets them apart.
    const double inShadow = Mean(560, 1815, 100, 20), bare = Mean(800, 1815, 100, 20);
    EXPECT_LT(inShadow, bare - 60) << "the shadow darkens the stage";
    EXPECT_NEAR(bare, stage.Light(), 10);
}

}  // namespace
