/*
 * Checks what materials, tints and the planar shadow do to the vertices and commands of a draw
 * list. The fixture puts one image on a canvas; a test changes its look or the shader globals,
 * rebuilds the list and reads colours, positions and command tints from it. Shader globals are
 * shared between materials, so they are cleared before and after each test. A material reads a
 * global only for a property it has not set itself, which is how the shadow gets its ground
 * height, colour and light direction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Shader.h"
#include "engine/assets/Texture.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/PlanarShadow.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::Vec2;

// A 1000 x 1000 screen at canvas scale 1; the 100 x 100 image spans 450..550 on both axes.
class MaterialLooksTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kw::Shader::ClearGlobals();
        kw::Screen::SetSize(1000, 1000);
        canvasGo = kw::GameObject::Create("Canvas", nullptr, kw::TransformKind::Rect);
        canvasGo->AddComponent<kw::Canvas>();
        image = kw::GameObject::Create("Img", canvasGo->transform(), kw::TransformKind::Rect)->AddComponent<kw::Image>();
        image->rectTransform()->SetSizeDelta({100, 100});
    }
    void TearDown() override {
        kw::Shader::ClearGlobals();
        EngineTest::TearDown();
    }
    kw::GameObject* canvasGo = nullptr;
    kw::Image* image = nullptr;
    // One list serves several builds in a test; each build is expected to replace the earlier
    // contents, not to append to them.
    kw::DrawList list;
};

TEST_F(MaterialLooksTest, MaterialsReadGlobalsTheyDoNotSet) {
    kw::Material m("m", "UI/Default");
    // A property that neither the material nor the globals have set reads as zero.
    EXPECT_FLOAT_EQ(m.GetFloat("_shadowHight"), 0);
    kw::Shader::SetGlobalFloat("_shadowHight", 3);
    kw::Shader::SetGlobalColor("_shadowColor", {0, 0, 0, 0.5f});
    kw::Shader::SetGlobalVector("_shadowDir", {1, -1, 0, 0});
    EXPECT_FLOAT_EQ(m.GetFloat("_shadowHight"), 3);
    EXPECT_EQ(m.GetColor("_shadowColor"), (kw::Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(m.GetVector("_shadowDir"), (kw::Vec4{1, -1, 0, 0}));
    m.SetFloat("_shadowHight", 7);
    EXPECT_FLOAT_EQ(m.GetFloat("_shadowHight"), 7) << "the material's own value wins";
    // A second material still sees the global 3, so setting the value on the first one did not
    // write through to the globals.
    kw::Material other("o", "UI/Default");
    EXPECT_FLOAT_EQ(other.GetFloat("_shadowHight"), 3);
}

TEST_F(MaterialLooksTest, GreyAndDarkChangePlainColoursAndLeaveDarkPicturesToTheirCopy) {
    kw::Texture texture("atlas", "");
    kw::Sprite* sprite = texture.AddSprite("s", {0, 0, 1, 1});
    struct Case {
        kw::Tint tint;
        bool picture;
        kw::Color expected;
    } cases[] = {
        {kw::Tint::Default, false, {0.8f, 0.4f, 0.2f, 0.5f}},
        {kw::Tint::Grey, false, {0.4968f, 0.4968f, 0.4968f, 0.5f}},
        {kw::Tint::Grey, true, {0.4968f, 0.4968f, 0.4968f, 0.5f}},
        {kw::Tint::Dark, false, {0.36f, 0.18f, 0.09f, 0.5f}},
        {kw::Tint::Dark, true, {0.8f, 0.4f, 0.2f, 0.5f}},
    };
    // Grey replaces the channels with their weighted brightness: 0.299 * 0.8 + 0.587 * 0.4 + 0.114
    // * 0.2 = 0.4968. Dark multiplies them by 0.45, so 0.8 becomes 0.36. A dark picture keeps its
    // vertex colour, and only the command's tint says that it is dark. Alpha is the same in all
    // cases.
    for (const Case& c : cases) {
        image->tint = c.tint;
        image->SetSprite(c.picture ? sprite : nullptr);
        image->color = {0.8f, 0.4f, 0.2f, 0.5f};
        kw::UIRenderer::BuildDrawList(list);
        ASSERT_EQ(list.cmds.size(), 1u);
        EXPECT_EQ(list.cmds[0].tint, c.tint);
        const kw::Color got = list.vertices[0].color;
        EXPECT_NEAR(got.r, c.expected.r, 1e-4) << static_cast<int>(c.tint) << " " << c.picture;
        EXPECT_NEAR(got.g, c.expected.g, 1e-4);
        EXPECT_NEAR(got.b, c.expected.b, 1e-4);
        EXPECT_FLOAT_EQ(got.a, 0.5f);
    }
}

TEST_F(MaterialLooksTest, PlanarShadowFlattensTheDrawingOntoTheGround) {
    // The ground 50 below the pivot (the image's bottom edge); light going right and down,
    // toward the back: the top edge, 100 above the ground, lands 100 to the right and 25 up.
    kw::Shader::SetGlobalFloat("_shadowHight", -50);
    kw::Shader::SetGlobalColor("_shadowColor", {0.1f, 0.1f, 0.2f, 0.5f});
    // Falling 100 units at a y of -1 carries the top edge 100 to the right and -50 in z; that
    // depth is drawn at half its size, as 25 up.
    kw::Shader::SetGlobalVector("_shadowDir", {1, -1, -0.5f, 0});
    kw::Material shadow("shadow", "Custom/PlanarShadow");
    ASSERT_TRUE(kw::PlanarShadow::IsShadowMaterial(shadow));

    // A plain graphic drawn before it joins the same command, and must keep its look.
    auto* before = kw::GameObject::Create("Before", canvasGo->transform(), kw::TransformKind::Rect)->AddComponent<kw::Image>();
    // It was created after the image, so it has to be moved to the front of the siblings to be
    // drawn first.
    before->transform()->SetSiblingIndex(0);
    before->rectTransform()->SetSizeDelta({10, 10});
    // The image is given the address of a local material, which has to stay alive for the builds
    // that follow.
    image->SetMaterial(&shadow);
    image->color = {1, 1, 1, 0.8f};
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.cmds.size(), 2u) << "the shadow takes a command of its own";
    EXPECT_EQ(list.cmds[0].vertexCount, 6u);
    EXPECT_EQ(list.vertices[0].color, kw::Color::White());
    ASSERT_EQ(list.cmds[1].vertexCount, 6u);
    // The shadow's corners start after the plain image's six vertices, so they are found through
    // firstVertex. The pointer refers into the list and must not be used after the next build.
    const kw::DrawVertex* v = &list.vertices[list.cmds[1].firstVertex];
    // Quad corners: bottom-left, top-left, top-right; the bottom edge stays where it stands.
    EXPECT_EQ(v[0].pos, Vec2(450, 450));
    EXPECT_EQ(v[1].pos, Vec2(450 + 100, 450 + 25));
    EXPECT_EQ(v[2].pos, Vec2(550 + 100, 450 + 25));
    // The colour comes from the shadow global, not from the white image; the two alphas multiply,
    // 0.5 * 0.8 = 0.4.
    EXPECT_EQ(v[0].color, (kw::Color{0.1f, 0.1f, 0.2f, 0.4f}));

    // A picture keeps only its coverage in the shadow.
    kw::Texture texture("atlas", "");
    image->SetSprite(texture.AddSprite("s", {0, 0, 1, 1}));
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_EQ(list.cmds.back().tint, kw::Tint::Shadow);

    // A light from below casts nothing.
    kw::Shader::SetGlobalVector("_shadowDir", {0, 1, 0, 0});
    kw::UIRenderer::BuildDrawList(list);
    // Only the small image's quad is left: the shadow graphic adds neither a command nor vertices.
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_EQ(list.vertices.size(), 6u);
}

TEST_F(MaterialLooksTest, AMeshGraphicWithoutAMeshOfItsOwnDrawsItsRect) {
    // The fixture's image is switched off so that the six vertices can only belong to the mesh
    // graphic.
    image->gameObject()->SetActive(false);
    auto* mesh = kw::GameObject::Create("Mesh", canvasGo->transform(), kw::TransformKind::Rect)->AddComponent<kw::MeshGraphic>();
    mesh->rectTransform()->SetSizeDelta({40, 20});
    mesh->color = {0, 1, 0, 1};
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 6u);
    // The 40 x 20 rect is centred on 500, 500, so its bottom-left corner is 20 left of it and 10
    // below.
    EXPECT_EQ(list.vertices[0].pos, Vec2(480, 490));
    EXPECT_EQ(list.vertices[0].color, (kw::Color{0, 1, 0, 1}));
    // The point is relative to the rect's centre: 19, 9 is just within the half size of 20 x 10,
    // and x 21 is just past it.
    EXPECT_TRUE(mesh->IsRaycastLocationValid({19, 9}));
    EXPECT_FALSE(mesh->IsRaycastLocationValid({21, 0}));
}

}  // namespace
