/*
 * Checks the triangles and draw commands an Image produces. The fixture places one image on a
 * canvas, and each test sets fields on it, lets UIRenderer rebuild the shared draw list, and
 * compares vertices, texture coordinates and commands with hand-worked numbers. Plain, simple,
 * sliced and filled images come first, and the last two tests cover tints and how neighbouring
 * images share commands. A quad is six vertices, with its bottom-left corner at index 0 and its
 * top-right at index 2, which the index arithmetic throughout relies on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::Image;
using kw::Vec2;

// Enough of a PNG for the texture to know its size.
std::string PngHeader(uint32_t w, uint32_t h) {
    // The eight signature bytes hold no NUL, so building the string from a plain literal keeps
    // them whole.
    std::string b = "\x89PNG\r\n\x1a\n";
    // The explicit length 4 keeps the leading zero bytes, where a bare literal would end at the
    // first one. The value 0x0d is 13, the size of the IHDR data: two 4-byte dimensions and the
    // five bytes added at the end.
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores integers with the high byte first, so the shift runs from 24 down to 0: a width
    // of 64 becomes 00 00 00 40.
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>((v >> s) & 0xff));
    b += std::string(5, '\0');
    return b;
}

// A 1000 x 1000 screen and a canvas at scale 1, so canvas units are pixels; the image's
// 100 x 100 rect spans 450..550 on both axes.
class GraphicsImageTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kw::Screen::SetSize(1000, 1000);
        auto* canvasGo = kw::GameObject::Create("Canvas", nullptr, kw::TransformKind::Rect);
        canvasGo->AddComponent<kw::Canvas>();
        auto* go = kw::GameObject::Create("Img", canvasGo->transform(), kw::TransformKind::Rect);
        image = go->AddComponent<Image>();
        // The 64 x 32 size is the divisor behind every expected texture coordinate below.
        texture = std::make_unique<kw::Texture>("atlas", PngHeader(64, 32));
    }
    // The base teardown runs while the texture still exists, so the image's sprite keeps a live
    // texture until that step is over.
    void TearDown() override {
        EngineTest::TearDown();
        texture.reset();
    }

    // Total area of the drawn triangles and their area-weighted centre, relative to the rect centre.
    void Measure(float& area, Vec2& centroid) {
        kw::UIRenderer::BuildDrawList(list);
        area = 0;
        centroid = {};
        // Writing the bound as i + 2 < size() rather than subtracting from an unsigned size keeps
        // an empty list from wrapping round.
        for (size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
            const Vec2 a = list.vertices[i].pos, b = list.vertices[i + 1].pos, c = list.vertices[i + 2].pos;
            // Half the cross product of two edges; fabs makes the winding irrelevant. Overlapping
            // triangles would count twice, so a fill that draws an area twice shows up as too
            // large.
            const float t = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            area += t;
            // A triangle's centre is (a + b + c) / 3, weighted here by its area t.
            centroid += (a + b + c) * (t / 3);
        }
        // With nothing drawn the division is skipped and the centre stays zero, which says nothing
        // about position. The subtraction moves the origin to the rect centre at 500, 500.
        if (area > 0) centroid = centroid / area - Vec2{500, 500};
    }

    Image* image = nullptr;
    std::unique_ptr<kw::Texture> texture;
    kw::DrawList list;
};

TEST_F(GraphicsImageTest, WithoutASpriteItDrawsAPlainColourQuad) {
    image->color = {0.2f, 0.4f, 0.6f, 1};
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_EQ(list.cmds[0].texture, nullptr);
    // An ASSERT rather than an EXPECT, because the lines after it index into the vertices.
    ASSERT_EQ(list.vertices.size(), 6u);
    EXPECT_EQ(list.vertices[0].pos, Vec2(450, 450));
    EXPECT_EQ(list.vertices[2].pos, Vec2(550, 550));
    EXPECT_EQ(list.vertices[0].color, (kw::Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(GraphicsImageTest, SimpleSpriteMapsItsAtlasRectangle) {
    // The sprite's rectangle counts from the texture's bottom-left; texture coordinates from its top-left.
    kw::Sprite* s = texture->AddSprite("icon", {16, 8, 32, 16});
    image->SetSprite(s);
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_EQ(list.cmds[0].texture, texture.get());
    // x is 16 / 64 = 0.25; y is flipped, 1 - 8 / 32 = 0.75. The opposite corner gives 48 / 64 =
    // 0.75 and 1 - 24 / 32 = 0.25.
    EXPECT_EQ(list.vertices[0].uv, Vec2(0.25f, 0.75f));  // bottom-left
    EXPECT_EQ(list.vertices[2].uv, Vec2(0.75f, 0.25f));  // top-right

    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->size(), Vec2(32, 16));
    EXPECT_FLOAT_EQ(image->preferredWidth(), 32);

    image->rectTransform()->SetSizeDelta({100, 100});
    image->preserveAspect = true;
    kw::UIRenderer::BuildDrawList(list);
    // The sprite is 32 x 16, or 2:1, so within 100 x 100 it becomes 100 x 50, centred: y runs from
    // 475 to 525.
    EXPECT_EQ(list.vertices[0].pos, Vec2(450, 475));
    EXPECT_EQ(list.vertices[2].pos, Vec2(550, 525));

    image->SetSprite(nullptr);
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_EQ(list.cmds.at(0).texture, nullptr);
}

TEST_F(GraphicsImageTest, SlicedImagesKeepTheirBordersAndStretchTheMiddle) {
    // The last argument gives the borders as left 8, bottom 4, right 8, top 12. The unequal bottom
    // and top would expose a swap of the two.
    kw::Sprite* s = texture->AddSprite("frame", {0, 0, 32, 32}, {0.5f, 0.5f}, {8, 4, 8, 12});
    image->SetSprite(s);
    image->type = Image::Type::Sliced;
    image->rectTransform()->SetSizeDelta({200, 100});  // 400..600 x 450..550
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 9u * 6);
    std::vector<float> xs, ys;
    for (int q = 0; q < 9; ++q) {
        // Quads come row by row from the bottom, left to right. The first three therefore give the
        // column edges, and every third one gives the row edges.
        const Vec2 lo = list.vertices[q * 6].pos, hi = list.vertices[q * 6 + 2].pos;
        if (q < 3) xs.push_back(lo.x), xs.push_back(hi.x);
        if (q % 3 == 0) ys.push_back(lo.y), ys.push_back(hi.y);
    }
    EXPECT_EQ(xs, (std::vector<float>{400, 408, 408, 592, 592, 600}));
    EXPECT_EQ(ys, (std::vector<float>{450, 454, 454, 538, 538, 550}));
    // The middle quad samples between the borders of the sprite.
    EXPECT_EQ(list.vertices[4 * 6].uv, Vec2(8.f / 64, 1 - 4.f / 32));
    // The right border starts at 32 - 8 = 24 and the top one at 32 - 12 = 20, both in sprite
    // pixels.
    EXPECT_EQ(list.vertices[4 * 6 + 2].uv, Vec2(24.f / 64, 1 - 20.f / 32));
    // A sliced sprite prefers just the room its borders take: 8 + 8 across and 4 + 12 up.
    EXPECT_FLOAT_EQ(image->preferredWidth(), 16);
    EXPECT_FLOAT_EQ(image->preferredHeight(), 16);

    image->fillCenter = false;
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_EQ(list.vertices.size(), 8u * 6);

    // Narrower than its borders: they shrink in proportion instead of crossing.
    image->fillCenter = true;
    // The side borders need 16 but only 8 is available, so each shrinks to 4 and they meet at x =
    // 500.
    image->rectTransform()->SetSizeDelta({8, 100});
    kw::UIRenderer::BuildDrawList(list);
    for (size_t i = 0; i < list.vertices.size(); ++i) {
        EXPECT_GE(list.vertices[i].pos.x, 496.f);
        EXPECT_LE(list.vertices[i].pos.x, 504.f);
    }
    EXPECT_EQ(list.vertices.size(), 6u * 6);  // the middle column has no width left
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    // The meaning depends on the method. Horizontal counts left, right; Vertical bottom, top;
    // Radial360 bottom, right, top, left. In the cases below, Radial180 uses 0 for bottom, 1 for
    // left and 2 for top, and Radial90 uses 0 for bottom-left and 2 for top-right.
    int origin;
    bool clockwise;
    float amount;
    float area;      // of the 100 x 100 rect
    Vec2 centroid;   // relative to the rect centre; NAN: not checked
};

TEST_F(GraphicsImageTest, FilledImagesCoverTheFilledShare) {
    using M = Image::FillMethod;
    const float n = NAN;
    // For an eighth of Radial360 the shape is the triangle (0, 0), (0, -50), (-50, -50) around the
    // centre: area 1250, centre (-50/3, -100/3). Radial180 does not sweep true angles: a quarter
    // must cover 2500, while a 45 degree ray from the edge's middle would cut off only 1250.
    const FillCase cases[] = {
        {"horizontal from left", M::Horizontal, 0, true, 0.3f, 3000, {-35, 0}},
        {"horizontal from right", M::Horizontal, 1, true, 0.3f, 3000, {35, 0}},
        {"vertical from bottom", M::Vertical, 0, true, 0.5f, 5000, {0, -25}},
        {"vertical from top", M::Vertical, 1, true, 0.25f, 2500, {0, 37.5f}},
        {"empty", M::Horizontal, 0, true, 0.f, 0, {n, n}},
        {"overfull clamps", M::Vertical, 0, true, 1.5f, 10000, {0, 0}},
        {"infinite is full", M::Radial360, 0, true, INFINITY, 10000, {0, 0}},
        {"not a number is empty", M::Radial360, 0, true, NAN, 0, {n, n}},
        {"negative is empty", M::Horizontal, 0, true, -0.5f, 0, {n, n}},
        {"360 eighth from bottom clockwise", M::Radial360, 0, true, 0.125f, 1250, {-50.f / 3, -100.f / 3}},
        {"360 quarter from bottom clockwise", M::Radial360, 0, true, 0.25f, 2500, {-25, -25}},
        {"360 quarter from bottom anticlockwise", M::Radial360, 0, false, 0.25f, 2500, {25, -25}},
        {"360 quarter from top clockwise", M::Radial360, 2, true, 0.25f, 2500, {25, 25}},
        {"360 half from right anticlockwise", M::Radial360, 1, false, 0.5f, 5000, {0, 25}},
        {"360 five eighths from left clockwise", M::Radial360, 3, true, 0.625f, 6250, {n, n}},
        {"360 full", M::Radial360, 0, true, 1.f, 10000, {0, 0}},
        {"180 half from bottom clockwise", M::Radial180, 0, true, 0.5f, 5000, {-25, 0}},
        {"180 full from left", M::Radial180, 1, true, 1.f, 10000, {0, 0}},
        {"180 quarter from top anticlockwise", M::Radial180, 2, false, 0.25f, 2500, {n, n}},
        {"90 half from bottom-left", M::Radial90, 0, true, 0.5f, 5000, {n, n}},
        {"90 full from top-right", M::Radial90, 2, false, 1.f, 10000, {0, 0}},
    };
    kw::Sprite* s = texture->AddSprite("ring", {0, 0, 64, 32});
    image->SetSprite(s);
    image->type = Image::Type::Filled;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every fill field is assigned on each round, so no case inherits a setting from the one
        // before.
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        float area;
        Vec2 centroid;
        Measure(area, centroid);
        EXPECT_NEAR(area, c.area, 0.5f);
        // Only x is tested for NAN, so a case that skips the centre must put NAN there.
        if (!std::isnan(c.centroid.x)) {
            EXPECT_NEAR(centroid.x, c.centroid.x, 0.05f);
            EXPECT_NEAR(centroid.y, c.centroid.y, 0.05f);
        }
    }
}

TEST_F(GraphicsImageTest, FilledTextureCoordinatesFollowThePosition) {
    image->SetSprite(texture->AddSprite("bar", {0, 0, 64, 32}));
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillAmount = 0.5f;
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 6u);
    // Half of the 100-wide rect ends at x = 500, and the sprite is cut there too (u = 0.5) rather
    // than squeezed into the smaller quad. v is 0 because the sprite reaches the texture's top
    // edge.
    EXPECT_EQ(list.vertices[2].pos, Vec2(500, 550));
    EXPECT_EQ(list.vertices[2].uv, Vec2(0.5f, 0));
}

TEST_F(GraphicsImageTest, MaterialsAndTintsPickTheLook) {
    kw::Material grey("UIGrey", "UI/Grey");
    // This differs from the plain material only in its first string, so that string alone must
    // lead to Dark.
    kw::Material dark("DarkMat", "UI/Default");
    kw::Material plain("Plain", "UI/Default");
    struct Case {
        kw::Material* material;
        kw::Tint field, expected;
    } cases[] = {
        {nullptr, kw::Tint::Default, kw::Tint::Default}, {&grey, kw::Tint::Default, kw::Tint::Grey},
        {&dark, kw::Tint::Default, kw::Tint::Dark},      {&plain, kw::Tint::Default, kw::Tint::Default},
        {&plain, kw::Tint::Dark, kw::Tint::Dark},        {nullptr, kw::Tint::Grey, kw::Tint::Grey},
    };
    // The cases show that a material with no tint of its own, or no material at all, leaves the
    // image's field in charge.
    for (const Case& c : cases) {
        image->SetMaterial(c.material);
        image->tint = c.field;
        kw::UIRenderer::BuildDrawList(list);
        ASSERT_EQ(list.cmds.size(), 1u);
        EXPECT_EQ(list.cmds[0].tint, c.expected) << (c.material ? c.material->name() : "none");
    }
}

TEST_F(GraphicsImageTest, DifferentTexturesOrTintsSplitCommandsButKeepOrder) {
    auto* canvas = image->transform()->parent();
    image->SetSprite(texture->AddSprite("a", {0, 0, 8, 8}));
    auto* second = kw::GameObject::Create("Second", canvas, kw::TransformKind::Rect)->AddComponent<Image>();
    second->SetSprite(texture->AddSprite("b", {8, 0, 8, 8}));
    auto* third = kw::GameObject::Create("Third", canvas, kw::TransformKind::Rect)->AddComponent<Image>();
    // Sharing the second image's sprite leaves the tint as the only reason for a new command.
    third->SetSprite(second->sprite());
    third->tint = kw::Tint::Grey;
    auto* fourth = kw::GameObject::Create("Fourth", canvas, kw::TransformKind::Rect)->AddComponent<Image>();
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.cmds.size(), 3u);
    EXPECT_EQ(list.cmds[0].vertexCount, 12u);  // one atlas, one look: batched
    EXPECT_EQ(list.cmds[1].tint, kw::Tint::Grey);
    EXPECT_EQ(list.cmds[2].texture, nullptr);
    // Two batched quads take 12 vertices and the grey one 6, so the untextured image starts at 18.
    EXPECT_EQ(list.cmds[2].firstVertex, 18u);
    (void)fourth;
}

}  // namespace
