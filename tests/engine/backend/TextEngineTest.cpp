/*
 * Checks how text is measured, split over font faces, broken into lines and painted. Measurements
 * go through the text service, while glyph faces, line widths and pixels are read from the engine
 * directly; both share one engine, so their results can be compared. Each test adjusts the
 * fixture's style before calling. Expected widths are loose ranges or comparisons, since exact
 * values depend on the fonts found on the machine.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/SdlTextService.h"
#include "engine/backend/sdl/TextEngine.h"

namespace {

class TextEngineTest : public ::testing::Test {
protected:
    kw::FontLibrary fonts;
    // Shared because the service is built from the same pointer; it must be declared after fonts
    // and before service, as members are built in that order.
    std::shared_ptr<kw::TextEngine> engine = std::make_shared<kw::TextEngine>(fonts);
    kw::SdlTextService service{engine};
    kw::TextStyle style;
    void SetUp() override {
        // A fatal failure in SetUp makes the test body be skipped, so missing fonts show up here
        // rather than as odd widths later.
        ASSERT_TRUE(fonts.ok());
        style.fontSize = 32;
        style.wrap = false;
    }
    float Width(const char* text) { return service.Measure(style, text, 0).x; }
};

TEST_F(TextEngineTest, MixedScriptsMeasureWiderThanTheirParts) {
    const float zh = Width("放生"), en = Width("Release"), emoji = Width("🐟");
    EXPECT_GT(zh, 50.f);
    EXPECT_GT(en, 80.f);
    EXPECT_GT(emoji, 25.f);  // the emoji face found and scaled to the em, not a zero-width miss
    EXPECT_LT(emoji, 50.f);
    const float all = Width("放生Release🐟");
    EXPECT_GT(all, zh + en);
    // The joined text may differ from the sum of its three runs by up to 2 units, which leaves
    // room for rounding where the faces meet.
    EXPECT_NEAR(all, zh + en + emoji, 2.f);
}

TEST_F(TextEngineTest, EachGlyphGoesToAFaceThatHasIt) {
    style.font = "DejaVu Sans";  // a Latin face: Chinese must fall back to the CJK face
    const auto lay = engine->Lay(style, "Ab鱼🐢", kw::Color::White(), 32, 0);
    // Glyphs are counted per character, not per byte: the nine UTF-8 bytes give four glyphs, so
    // index 2 is the Chinese character and index 3 the emoji.
    ASSERT_EQ(lay.glyphs.size(), 4u);
    EXPECT_EQ(lay.glyphs[0].face, kw::TextEngine::Face::Primary);
    EXPECT_EQ(lay.glyphs[2].face, kw::TextEngine::Face::Cjk);
    EXPECT_EQ(lay.glyphs[3].face, kw::TextEngine::Face::Emoji);
}

TEST_F(TextEngineTest, WrapsAtTheBoxWidthOnWordsAndBetweenIdeographs) {
    style.wrap = true;
    const float width = 200;
    struct Case {
        const char* text;
        size_t lines;
    } cases[] = {
        {"a short line", 1},
        {"release the little carp into the river", 3},
        {"放生一条小鲫鱼到河里去吧朋友", 3},  // no spaces: breaks between characters
        {"Supercalifragilisticexpialidocious", 3},  // wider than the box: cut inside the word
        {"two\nlines", 2},
    };
    for (const auto& c : cases) {
        const auto lay = engine->Lay(style, c.text, kw::Color::White(), 32, width);
        EXPECT_EQ(lay.lineWidths.size(), c.lines) << c.text;
        for (float w : lay.lineWidths) EXPECT_LE(w, width) << c.text;
        const kw::Vec2 measured = service.Measure(style, c.text, width);
        // Measure and Lay must agree on the number of lines: three lines have to measure exactly
        // three line heights. A change to wrapping in one path but not the other fails here.
        EXPECT_FLOAT_EQ(measured.y, lay.lineHeight * static_cast<float>(c.lines)) << c.text;
    }
}

TEST_F(TextEngineTest, ColourTagsTakeNoRoom) {
    style.richText = true;
    // With rich text on, the tag is markup and adds no width; with it off, the same characters are
    // laid out as visible text, so the string gets wider.
    EXPECT_FLOAT_EQ(Width("功德<color=#B3E0B1>+12</color>"), Width("功德+12"));
    style.richText = false;
    EXPECT_GT(Width("功德<color=#B3E0B1>+12</color>"), Width("功德+12"));
}

TEST_F(TextEngineTest, RasterisedTextSitsWhereItsAlignmentSays) {
    style.alignment = kw::TextAnchor::MiddleRight;
    const auto r = engine->Rasterise(style, "Hi", kw::Color::Black(), 32, {300, 100});
    ASSERT_NE(r.surface, nullptr);
    EXPECT_EQ(r.offset, (kw::Vec2{0, 0}));  // fits in its box
    // Ink only in the right part of the box.
    int minInkX = r.surface->w;
    // Finds the leftmost column with solid ink. The pitch is in bytes, so it is divided by 4 to
    // index 32-bit pixels: a pitch of 1200 puts the start of row 2 at index 600. The top byte must
    // exceed 128, which leaves out the faint edges of the glyphs.
    for (int y = 0; y < r.surface->h; ++y)
        for (int x = 0; x < r.surface->w; ++x)
            if ((static_cast<uint32_t*>(r.surface->pixels)[y * r.surface->pitch / 4 + x] >> 24) > 128)
                minInkX = std::min(minInkX, x);
    EXPECT_GT(minInkX, 240);
    // The surface belongs to the caller once Rasterise returns, so it is freed here.
    SDL_FreeSurface(r.surface);
}

TEST_F(TextEngineTest, NumberFontsResolveToABoldFace) {
    std::string file;
    int index = 0;
    // Match returns success and writes the font's path and its face index within that file to the
    // last two arguments.
    ASSERT_TRUE(kw::FontLibrary::Match("Noto Sans CJK SC:style=Bold", file, index));
    EXPECT_NE(file.find("Bold"), std::string::npos) << file;
}

}  // namespace
