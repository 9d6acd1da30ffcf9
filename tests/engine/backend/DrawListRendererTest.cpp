#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/backend/sdl/DrawListRenderer.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/TextEngine.h"
#include "tests/engine/backend/BackendTestSupport.h"

namespace {

using kwtest::AddQuad;
using kwtest::SurfaceTarget;

// Blending rounds differently across SDL's blitters: colours within 2 of each other match.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 2)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

class DrawListRendererTest : public ::testing::Test {
protected:
    SurfaceTarget target{64, 64};
    kw::FontLibrary fonts;
    kw::TextEngine text{fonts};
    kw::DrawListRenderer drawer{target.renderer, text, target.surface};
    const kw::Rect viewport{0, 0, 64, 64};
    const kw::Color bars{0, 0, 0, 1};
};

// Screen pixels count from the bottom: screen y maps to surface row 63 - y.
TEST_F(DrawListRendererTest, ColourQuadsLandBottomLeftOverTheClearColour) {
    kw::DrawList list;
    list.clearColor = kw::Color::FromRgba8(0xF5, 0xEC, 0xDB);
    AddQuad(list, 0, 0, 16, 8, kw::Color::FromRgba8(255, 0, 0));
    AddQuad(list, 8, 0, 24, 8, kw::Color::FromRgba8(0, 0, 255, 128));  // half over the red
    drawer.Draw(list, viewport, bars);
    EXPECT_EQ(target.At(2, 62), 0xFFFF0000u);   // bottom-left: red
    EXPECT_EQ(target.At(2, 40), 0xFFF5ECDBu);   // above it: paper
    EXPECT_TRUE(Near(target.At(20, 62), 0xFF7A76EDu));  // blue at half over paper
    EXPECT_TRUE(Near(target.At(12, 62), 0xFF7F0080u));  // blue at half over red
}

TEST_F(DrawListRendererTest, TexturedQuadsSampleTheImageAndItsTints) {
    // Left half orange, right half white, 4 × 2 pixels.
    kw::Texture tex("t", kwtest::MakePng(4, 2, [](int x, int) { return x < 2 ? 0xFFFF8000u : 0xFFFFFFFFu; }));
    kw::DrawList list;
    AddQuad(list, 0, 0, 32, 16, kw::Color::White(), &tex);
    AddQuad(list, 32, 0, 64, 16, kw::Color::White(), &tex, kw::Tint::Grey);
    AddQuad(list, 0, 32, 32, 48, kw::Color::White(), &tex, kw::Tint::Dark);
    AddQuad(list, 32, 32, 64, 48, kw::Color::FromRgba8(0, 255, 0), &tex);  // vertex colour multiplies
    drawer.Draw(list, viewport, bars);
    EXPECT_EQ(target.At(4, 60), 0xFFFF8000u);
    EXPECT_EQ(target.At(28, 60), 0xFFFFFFFFu);
    const uint32_t grey = target.At(36, 60);
    EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);  // no hue left
    EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
    EXPECT_TRUE(Near(target.At(4, 28), 0xFF733900u));  // 45 % of the orange
    EXPECT_EQ(target.At(36, 28), 0xFF008000u);    // green times orange
    EXPECT_EQ(drawer.textures().decodes(), 3u);   // default, grey and dark: each once
}

TEST_F(DrawListRendererTest, ClipRectsCutTheirCommandsOnly) {
    kw::DrawList list;
    list.clearColor = kw::Color::Black();
    AddQuad(list, 0, 0, 64, 64, kw::Color::White());
    list.cmds.back().clipped = true;
    list.cmds.back().clip = {8, 8, 16, 16};  // screen rect, bottom-left origin
    AddQuad(list, 40, 40, 48, 48, kw::Color::FromRgba8(255, 0, 0));
    AddQuad(list, 0, 0, 64, 64, kw::Color::White());
    list.cmds.back().clipped = true;
    list.cmds.back().clip = {0, 0, 0, 0};  // clipped to nothing: drawn nowhere, not everywhere
    drawer.Draw(list, viewport, bars);
    EXPECT_EQ(target.At(10, 63 - 10), 0xFFFFFFFFu);
    EXPECT_EQ(target.At(23, 63 - 23), 0xFFFFFFFFu);
    EXPECT_EQ(target.At(25, 63 - 10), 0xFF000000u);
    EXPECT_EQ(target.At(10, 63 - 25), 0xFF000000u);
    EXPECT_EQ(target.At(44, 63 - 44), 0xFFFF0000u);  // the unclipped command after it
    EXPECT_EQ(target.At(2, 2), 0xFF000000u);
}

TEST_F(DrawListRendererTest, ViewportOffsetsTheCanvasAndPaintsTheBars) {
    kw::DrawList list;
    list.clearColor = kw::Color::White();
    AddQuad(list, 0, 0, 4, 4, kw::Color::FromRgba8(255, 0, 0));
    drawer.Draw(list, {16, 0, 32, 64}, kw::Color::FromRgba8(40, 30, 20));
    EXPECT_EQ(target.At(2, 30), 0xFF281E14u);      // left bar
    EXPECT_EQ(target.At(17, 62), 0xFFFF0000u);     // the canvas's bottom-left corner
    EXPECT_EQ(target.At(30, 30), 0xFFFFFFFFu);
    EXPECT_EQ(target.At(60, 30), 0xFF281E14u);     // right bar
}

TEST_F(DrawListRendererTest, TrianglesThatAreNoRectangleAreFilledAsTriangles) {
    kw::DrawList list;
    list.clearColor = kw::Color::Black();
    kw::DrawCmd cmd;
    cmd.vertexCount = 3;
    const kw::Color green = kw::Color::FromRgba8(0, 255, 0);
    list.vertices = {{{0, 0}, {}, green}, {{0, 64}, {}, green}, {{64, 0}, {}, green}};  // lower-left half
    list.cmds.push_back(cmd);
    // A rotated quad (a diamond) in the same list, drawn after it.
    AddQuad(list, 40, 40, 56, 56, kw::Color::FromRgba8(255, 0, 0));
    for (size_t i = 3; i < 9; ++i) {
        auto& p = list.vertices[i].pos;
        p = {48 + (p.x - 48) - (p.y - 48), 48 + (p.x - 48) + (p.y - 48)};
    }
    drawer.Draw(list, viewport, bars);
    EXPECT_EQ(target.At(8, 63 - 8), 0xFF00FF00u);
    EXPECT_EQ(target.At(50, 63 - 50), 0xFFFF0000u);   // the diamond's centre
    EXPECT_EQ(target.At(62, 63 - 62), 0xFF000000u);   // the corner the upright square would cover
    EXPECT_EQ(target.At(60, 63 - 10), 0xFF000000u);   // outside the triangle
}

// What lies under an opaque rectangle over the whole view is never drawn, text included;
// anything less than that (see-through, clipped, short of an edge) keeps what is below.
TEST_F(DrawListRendererTest, AnOpaqueCoverHidesOnlyWhatItReallyCovers) {
    const uint32_t red = 0xFFFF0000u, paper = 0xFFF5ECDBu;
    struct Case {
        const char* name;
        kw::Color cover;
        bool clipped;
        float right;             // the cover's right edge
        uint32_t underLeft;      // at (4, 32): under the cover or its clip
        uint32_t underRight;     // at (60, 32)
        bool textRasterised;     // the label drawn before the cover
    };
    const kw::Color opaque = kw::Color::FromRgba8(0xF5, 0xEC, 0xDB);
    const Case cases[] = {
        {"opaque over the whole view", opaque, false, 64, paper, paper, false},
        {"see-through", kw::Color::FromRgba8(0xF5, 0xEC, 0xDB, 128), false, 64, 0xFFFA766Eu, 0xFFFA766Eu, true},
        {"clipped to the left half", opaque, true, 64, paper, red, true},
        {"short of the right edge", opaque, false, 56, paper, red, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceTarget t{64, 64};
        kw::FontLibrary f;
        kw::TextEngine e{f};
        kw::DrawListRenderer d{t.renderer, e, t.surface};
        kw::DrawList list;
        list.clearColor = kw::Color::Black();
        AddQuad(list, 0, 0, 64, 64, kw::Color::FromRgba8(255, 0, 0));
        kw::DrawText label;
        label.text = "HH";
        label.color = kw::Color::White();
        label.boxSize = {60, 20};
        label.corners[0] = {2, 2};
        label.corners[1] = {2, 22};
        label.corners[2] = {62, 22};
        label.corners[3] = {62, 2};
        list.texts.push_back(label);
        kw::DrawCmd text;
        text.kind = kw::DrawCmd::Kind::Text;
        list.cmds.push_back(text);
        AddQuad(list, 0, 0, c.right, 64, c.cover);
        list.cmds.back().clipped = c.clipped;
        list.cmds.back().clip = {0, 0, 32, 64};
        AddQuad(list, 40, 40, 48, 48, kw::Color::FromRgba8(0x3F, 0x8F, 0x7A));  // drawn after the cover
        d.Draw(list, {0, 0, 64, 64}, bars);
        EXPECT_TRUE(Near(t.At(4, 32), c.underLeft));
        EXPECT_TRUE(Near(t.At(60, 32), c.underRight));
        EXPECT_EQ(t.At(44, 63 - 44), 0xFF3F8F7Au);
        EXPECT_EQ(d.texts().rasterisations() > 0, c.textRasterised);
    }
}

// Opaque fills and opaque image parts are copied, not blended: the picture is the same, and
// they stay inside the letterbox and the clip.
TEST_F(DrawListRendererTest, OpaqueFillsAndImagePartsStayInsideTheViewAndClip) {
    // Top row opaque jade, bottom row half-transparent blue, 2 × 2 pixels.
    kw::Texture tex("half", kwtest::MakePng(2, 2, [](int, int y) { return y == 0 ? 0xFF3F8F7Au : 0x800000FFu; }));
    kw::DrawList list;
    list.clearColor = kw::Color::White();
    AddQuad(list, 0, 0, 16, 64, kw::Color::FromRgba8(255, 0, 0));  // a red column at the view's left
    list.cmds.back().clipped = true;
    list.cmds.back().clip = {0, 0, 16, 32};  // view pixels: only its lower half shows
    // The image in the next column: its opaque row above its see-through one.
    kw::DrawCmd img;
    img.texture = &tex;
    img.firstVertex = static_cast<uint32_t>(list.vertices.size());
    img.vertexCount = 12;
    const auto quad = [&](float y0, float y1, float v0, float v1) {
        const kw::DrawVertex bl{{16, y0}, {0, v1}, kw::Color::White()}, tl{{16, y1}, {0, v0}, kw::Color::White()},
            tr{{32, y1}, {1, v0}, kw::Color::White()}, br{{32, y0}, {1, v1}, kw::Color::White()};
        for (const auto& v : {bl, tl, tr, bl, tr, br}) list.vertices.push_back(v);
    };
    quad(48, 64, 0, 0.5f);    // the jade row, stretched
    quad(32, 48, 0.5f, 1.f);  // the see-through row, over white
    list.cmds.push_back(img);
    drawer.Draw(list, {16, 0, 32, 64}, kw::Color::FromRgba8(40, 30, 20));
    // Surface pixels: the canvas starts 16 to the right, rows count from the top.
    EXPECT_EQ(target.At(2, 40), 0xFF281E14u);    // the left bar stays a bar
    EXPECT_EQ(target.At(60, 40), 0xFF281E14u);   // and the right one
    EXPECT_EQ(target.At(24, 50), 0xFFFF0000u);   // red inside its clip
    EXPECT_EQ(target.At(24, 13), 0xFFFFFFFFu);   // red's clipped half: the clear colour
    EXPECT_EQ(target.At(40, 7), 0xFF3F8F7Au);    // the opaque row, exactly
    EXPECT_TRUE(Near(target.At(40, 23), 0xFF7F7FFFu));  // the see-through row, blended over white
}

// Software frames copy pictures themselves: every alpha, in the eight- and four-pixel runs and
// the row's tail, must come out as SDL's own blend does, clear pixels leaving the frame as it was
// and solid ones replacing it.
TEST_F(DrawListRendererTest, CopiedPicturesBlendAsSdlDoes) {
    const uint8_t alphas[] = {0, 1, 64, 128, 200, 254, 255, 0, 0, 0, 0, 255, 255, 255, 255, 90, 30, 12, 250, 0, 255, 77, 140};
    constexpr int w = static_cast<int>(sizeof(alphas));
    const auto colour = [&](int x, int) { return uint32_t{alphas[x]} << 24 | (0x3F8F7Au ^ static_cast<uint32_t>(x * 0x0A0B0C)); };
    kw::Texture tex("alphas", kwtest::MakePng(w, 1, colour));
    kw::DrawList list;
    list.clearColor = kw::Color::FromRgba8(0xF5, 0xEC, 0xDB);
    AddQuad(list, 0, 40, 64, 64, kw::Color::FromRgba8(0x80, 0x20, 0xC0));  // a second ground
    AddQuad(list, 3, 10, 3 + w, 11, kw::Color::White(), &tex);              // over paper
    AddQuad(list, 3, 50, 3 + w, 51, kw::Color::White(), &tex);              // over purple
    drawer.Draw(list, viewport, bars);

    SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* ground = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(one, SDL_BLENDMODE_BLEND);
    for (const auto& [row, under] : {std::pair{63 - 10, 0xFFF5ECDBu}, std::pair{63 - 50, 0xFF8020C0u}}) {
        for (int x = 0; x < w; ++x) {
            SCOPED_TRACE("alpha " + std::to_string(alphas[x]) + " at " + std::to_string(x));
            *static_cast<uint32_t*>(one->pixels) = colour(x, 0);
            *static_cast<uint32_t*>(ground->pixels) = under;
            SDL_BlitSurface(one, nullptr, ground, nullptr);
            const uint32_t expected = *static_cast<uint32_t*>(ground->pixels);
            const uint32_t got = target.At(3 + x, row);
            if (alphas[x] == 0) EXPECT_EQ(got, under);
            else if (alphas[x] == 255) EXPECT_EQ(got & 0xFFFFFFu, colour(x, 0) & 0xFFFFFFu);
            else EXPECT_TRUE(Near(got, expected));
        }
    }
    SDL_FreeSurface(one);
    SDL_FreeSurface(ground);
}

// Tinted and faded pictures go through the frame's own modulating blend: each pixel must come
// out exactly as SDL's blend with the same colour and alpha gives it, solid parts included, in
// the eight- and four-pixel runs (a clear one among them) and the row's tail.
TEST_F(DrawListRendererTest, TintedAndFadedPicturesBlendAsSdlDoes) {
    const uint8_t alphas[] = {0, 1, 64, 128, 200, 254, 255, 255, 255, 255, 90, 30, 0, 0, 0, 0, 7, 160, 2, 255, 128, 0, 33};
    constexpr int w = static_cast<int>(sizeof(alphas));
    const auto colour = [&](int x, int) { return uint32_t{alphas[x]} << 24 | (0x3F8F7Au ^ static_cast<uint32_t>(x * 0x0A0B0C)); };
    kw::Texture tex("alphas", kwtest::MakePng(w, 1, colour));
    kw::Texture solid("solid", kwtest::MakePng(w, 1, [&](int x, int) { return 0xFF000000u | (colour(x, 0) & 0xFFFFFFu); }));
    struct Case {
        const char* name;
        kw::Color mod;
        const kw::Texture* texture;
    };
    const Case cases[] = {
        {"tinted", kw::Color::FromRgba8(200, 120, 40), &tex},
        {"faded", kw::Color::FromRgba8(255, 255, 255, 100), &tex},
        {"tinted and faded", kw::Color::FromRgba8(90, 250, 160, 180), &tex},
        {"a solid picture tinted", kw::Color::FromRgba8(10, 200, 255), &solid},
        {"a solid picture faded", kw::Color::FromRgba8(255, 255, 255, 20), &solid},
    };
    SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* ground = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, target.surface->format->format);
    SDL_SetSurfaceBlendMode(one, SDL_BLENDMODE_BLEND);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kw::DrawList list;
        list.clearColor = kw::Color::FromRgba8(0xF5, 0xEC, 0xDB);
        AddQuad(list, 0, 40, 64, 64, kw::Color::FromRgba8(0x80, 0x20, 0xC0));  // a second ground
        AddQuad(list, 3, 10, 3 + w, 11, c.mod, c.texture);                      // over paper
        AddQuad(list, 3, 50, 3 + w, 51, c.mod, c.texture);                      // over purple
        drawer.Draw(list, viewport, bars);
        const SDL_Color m{static_cast<Uint8>(std::lround(c.mod.r * 255)), static_cast<Uint8>(std::lround(c.mod.g * 255)),
                          static_cast<Uint8>(std::lround(c.mod.b * 255)), static_cast<Uint8>(std::lround(c.mod.a * 255))};
        SDL_SetSurfaceColorMod(one, m.r, m.g, m.b);
        SDL_SetSurfaceAlphaMod(one, m.a);
        for (const auto& [row, under] : {std::pair{63 - 10, 0xFFF5ECDBu}, std::pair{63 - 50, 0xFF8020C0u}}) {
            for (int x = 0; x < w; ++x) {
                SCOPED_TRACE("picture alpha " + std::to_string(alphas[x]) + " at " + std::to_string(x));
                const uint32_t pixel = c.texture == &tex ? colour(x, 0) : (0xFF000000u | (colour(x, 0) & 0xFFFFFFu));
                *static_cast<uint32_t*>(one->pixels) = pixel;
                *static_cast<uint32_t*>(ground->pixels) = under;
                SDL_BlitSurface(one, nullptr, ground, nullptr);
                EXPECT_EQ(target.At(3 + x, row) & 0xFFFFFFu, *static_cast<uint32_t*>(ground->pixels) & 0xFFFFFFu);
            }
        }
    }
    SDL_FreeSurface(one);
    SDL_FreeSurface(ground);
}

// The left and right columns with ink (anything not black) in the target, or -1s.
std::pair<int, int> InkColumns(const SurfaceTarget& t) {
    int lo = -1, hi = -1;
    for (int x = 0; x < t.surface->w; ++x)
        for (int y = 0; y < t.surface->h; ++y)
            if ((t.At(x, y) & 0xFFFFFF) > 0x202020) {
                if (lo < 0) lo = x;
                hi = x;
                break;
            }
    return {lo, hi};
}

TEST(DrawListRendererText, LabelsFollowTheirCornersWhenScaled) {
    SurfaceTarget big(256, 128);
    kw::FontLibrary fonts;
    kw::TextEngine text{fonts};
    kw::DrawListRenderer drawer{big.renderer, text, big.surface};
    auto draw = [&](float scale) {
        kw::DrawList list;
        list.clearColor = kw::Color::Black();
        kw::DrawText t;
        t.text = "HHHH";
        t.style.fontSize = 20;
        t.style.alignment = kw::TextAnchor::MiddleLeft;
        t.color = kw::Color::White();
        t.boxSize = {100, 40};
        t.pixelsPerUnit = 1;  // rasterised once, at the unscaled size
        const kw::Vec2 o{10, 20};
        t.corners[0] = o;
        t.corners[1] = o + kw::Vec2{0, 40 * scale};
        t.corners[2] = o + kw::Vec2{100 * scale, 40 * scale};
        t.corners[3] = o + kw::Vec2{100 * scale, 0};
        list.texts.push_back(t);
        kw::DrawCmd cmd;
        cmd.kind = kw::DrawCmd::Kind::Text;
        list.cmds.push_back(cmd);
        drawer.Draw(list, {0, 0, 256, 128}, kw::Color::Black());
        return InkColumns(big);
    };
    const auto [lo1, hi1] = draw(1);
    const auto [lo2, hi2] = draw(2);
    ASSERT_GE(lo1, 10);
    EXPECT_LT(lo1, 16);  // starts at the box's left edge
    EXPECT_GE(lo2, 10);
    EXPECT_NEAR(static_cast<float>(hi2 - lo2), 2.f * static_cast<float>(hi1 - lo1), 4.f);
    EXPECT_EQ(drawer.texts().rasterisations(), 1u);
}

TEST_F(DrawListRendererTest, UndecodableTextureDrawsNothing) {
    kw::Texture broken("broken", "not a png");
    kw::DrawList list;
    list.clearColor = kw::Color::Black();
    AddQuad(list, 0, 0, 64, 64, kw::Color::White(), &broken);
    drawer.Draw(list, viewport, bars);
    drawer.Draw(list, viewport, bars);
    EXPECT_EQ(target.At(30, 30), 0xFF000000u);
    EXPECT_EQ(drawer.textures().decodes(), 1u);  // not retried every frame
}

TEST_F(DrawListRendererTest, TextureCacheFollowsTheAssetsLife) {
    auto a = std::make_unique<kw::Texture>("a", kwtest::MakePng(2, 2, [](int, int) { return 0xFF00FF00u; }));
    kw::TextureCache& cache = drawer.textures();
    EXPECT_NE(cache.Get(a.get()), nullptr);
    EXPECT_NE(cache.Get(a.get()), nullptr);
    EXPECT_EQ(cache.decodes(), 1u);
    const kw::Texture* old = a.get();
    a.reset();
    cache.Purge();
    EXPECT_EQ(cache.size(), 0u);

    // A new asset at an address the cache has seen is decoded afresh, not served stale.
    auto b = std::make_unique<kw::Texture>("b", kwtest::MakePng(2, 2, [](int, int) { return 0xFFFF0000u; }));
    auto c = std::make_unique<kw::Texture>("c", kwtest::MakePng(2, 2, [](int, int) { return 0xFF0000FFu; }));
    cache.Get(b.get());
    const kw::Texture* reused = b.get();
    b.reset();
    auto d = std::make_unique<kw::Texture>("d", kwtest::MakePng(2, 2, [](int, int) { return 0xFFFFFFFFu; }));
    const size_t before = cache.decodes();
    cache.Get(d.get());
    EXPECT_EQ(cache.decodes(), before + 1);
    (void)old;
    (void)reused;
}

}  // namespace
