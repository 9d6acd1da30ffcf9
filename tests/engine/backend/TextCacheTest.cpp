/*
 * Checks when a text drawing request can share a cached texture and when it has to be rasterised
 * again. The tests build requests with Label, pass them to Get, and read the cache's rasterisation
 * counter before and after, so a hit shows as no change and a miss as one more. Each test makes
 * its own cache, so counts start from zero, while the renderer, fonts and text engine come from
 * the fixture.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/TextEngine.h"
#include "tests/engine/backend/BackendTestSupport.h"

namespace {

kw::DrawText Label(const std::string& text) {
    kw::DrawText t;
    t.text = text;
    t.style.fontSize = 24;
    t.color = kw::Color::FromRgba8(60, 40, 20);
    t.boxSize = {200, 40};
    t.pixelsPerUnit = 1;
    return t;
}

// Members are built in declaration order, so fonts must stay above engine, which is constructed
// from it.
class TextCacheTest : public ::testing::Test {
protected:
    kwtest::SurfaceTarget target{16, 16};
    kw::FontLibrary fonts;
    kw::TextEngine engine{fonts};
};

TEST_F(TextCacheTest, SameTextReusesAndAnyChangeRasterisesAgain) {
    kw::TextCache cache(target.renderer, engine);
    const kw::DrawText base = Label("功德 Merit");
    ASSERT_NE(cache.Get(base), nullptr);
    ASSERT_NE(cache.Get(base), nullptr);
    EXPECT_EQ(cache.rasterisations(), 1u);

    kw::DrawText faded = base;
    faded.color.a = 0.3f;  // alpha is applied when drawing
    faded.corners[0] = {100, 100};  // so is where it sits
    cache.Get(faded);
    EXPECT_EQ(cache.rasterisations(), 1u);

    // Returns how many rasterisations one edit costs. Each edit works on a new copy of base, so
    // edits do not pile up and a result of 1 is due to that field alone.
    const auto change = [&](auto edit) {
        kw::DrawText t = base;
        edit(t);
        const size_t before = cache.rasterisations();
        cache.Get(t);
        return cache.rasterisations() - before;
    };
    EXPECT_EQ(change([](kw::DrawText& t) { t.text = "功德 Merits"; }), 1u);
    EXPECT_EQ(change([](kw::DrawText& t) { t.style.fontSize = 30; }), 1u);
    EXPECT_EQ(change([](kw::DrawText& t) { t.style.fontStyle = kw::FontStyle::Bold; }), 1u);
    EXPECT_EQ(change([](kw::DrawText& t) { t.style.alignment = kw::TextAnchor::MiddleCenter; }), 1u);
    EXPECT_EQ(change([](kw::DrawText& t) { t.boxSize.x = 120; }), 1u);
    EXPECT_EQ(change([](kw::DrawText& t) { t.pixelsPerUnit = 2; }), 1u);  // crisp at the new scale
    EXPECT_EQ(change([](kw::DrawText& t) { t.style.font = "Fonts/PlayGold"; }), 1u);
    // The unedited request must still hit after seven variants were added, so the default capacity
    // has to hold at least these eight entries.
    EXPECT_EQ(change([](kw::DrawText&) {}), 0u);
}

TEST_F(TextCacheTest, PlainTextsAreTintedWhenDrawnColouredOnesAreRasterisedPerColour) {
    kw::TextCache cache(target.renderer, engine);
    // The counter is read after the first Get, so the difference covers just the second request,
    // which differs in colour alone. A result of 0 with tinted set means one image serves both
    // colours; 1 without it means the colour is part of the image.
    const auto recolours = [&](const std::string& text) {
        kw::DrawText t = Label(text);
        cache.Get(t);
        const size_t before = cache.rasterisations();
        t.color = kw::Color::FromRgba8(200, 150, 40);
        const kw::TextCache::Entry* e = cache.Get(t);
        EXPECT_NE(e, nullptr) << text;
        return std::make_pair(cache.rasterisations() - before, e && e->tinted);
    };
    EXPECT_EQ(recolours("功德 Merit"), std::make_pair(size_t{0}, true));
    EXPECT_EQ(recolours("功德 <color=#3F8F7A>+5</color>"), std::make_pair(size_t{1}, false));
    EXPECT_EQ(recolours("放生 🐟"), std::make_pair(size_t{1}, false));  // the emoji keeps its own colours
}

TEST_F(TextCacheTest, LeastRecentlyDrawnGoFirstWhenFull) {
    // With room for two, the second request for "a" moves it ahead of "b", so adding "c" drops
    // "b". The order of the last two checks matters: asking for "b" first would push out another
    // entry and could turn the hit on "a" into a miss.
    kw::TextCache cache(target.renderer, engine, 2);
    cache.Get(Label("a"));
    cache.Get(Label("b"));
    cache.Get(Label("a"));  // b is now the oldest
    cache.Get(Label("c"));
    EXPECT_EQ(cache.size(), 2u);
    const size_t before = cache.rasterisations();
    cache.Get(Label("a"));
    EXPECT_EQ(cache.rasterisations(), before);
    cache.Get(Label("b"));
    EXPECT_EQ(cache.rasterisations(), before + 1);
}

TEST_F(TextCacheTest, EmptyTextIsNothingToDraw) {
    kw::TextCache cache(target.renderer, engine);
    // Null here is the normal answer for empty text, not a failure, and it must come without any
    // rasterising.
    EXPECT_EQ(cache.Get(Label("")), nullptr);
    EXPECT_EQ(cache.rasterisations(), 0u);
}

}  // namespace
