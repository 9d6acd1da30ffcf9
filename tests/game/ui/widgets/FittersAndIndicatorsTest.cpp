#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/assets/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "src/ui/widgets/ModelRotationView.h"
#include "src/ui/widgets/ProgressBar.h"
#include "src/ui/widgets/RadarView.h"
#include "src/ui/widgets/TextSizeFitter.h"
#include "src/ui/widgets/TextVerticalSizeFitter.h"
#include "src/ui/widgets/UIArrow.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kindwater {
namespace {

// Glyphs half the font size wide, lines as tall as the font size, wrapping at whole glyphs.
class HalfWidthService final : public kw::TextService {
public:
    kw::Vec2 Measure(const kw::TextStyle& style, std::string_view text, float wrapWidth) override {
        const float glyph = style.fontSize / 2.f;
        float line = 0, widest = 0;
        int lines = text.empty() ? 0 : 1;
        for (char c : text) {
            (void)c;
            if (style.wrap && wrapWidth > 0 && line + glyph > wrapWidth) {
                widest = std::max(widest, line);
                line = 0;
                ++lines;
            }
            line += glyph;
        }
        return {std::max(widest, line), lines * static_cast<float>(style.fontSize)};
    }
};

class FittersAndIndicatorsTest : public kwtest::UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        kw::TextService::Install(std::make_shared<HalfWidthService>());
    }
    void TearDown() override {
        kw::TextService::Install(nullptr);
        UiEventsTest::TearDown();
    }
    kw::Text* Label(const std::string& text, kw::Vec2 size, int fontSize) {
        kw::GameObject* go = kw::GameObject::Create("Label", canvasGo->transform(), kw::TransformKind::Rect);
        go->transform()->AsRect()->SetSizeDelta(size);
        auto* t = go->AddComponent<kw::Text>();
        t->text = text;
        t->fontSize = fontSize;
        return t;
    }
};

TEST_F(FittersAndIndicatorsTest, TextSizeFitterShrinksGrowsAndRefitsOnResize) {
    struct Case {
        const char* text;
        float width, height;
        int start, minSize, maxSize, fitted;
    } cases[] = {
        // 20 glyphs at 40 need 400 wide: two lines in a 300 x 50 box. At 30 they fit one line
        // (300 wide, 30 tall) and 30 < 50.
        {"abcdefghijklmnopqrst", 300, 50, 40, 10, 60, 30},
        // Never fits a 5-tall box: stops at minSize.
        {"abcdefghijklmnopqrst", 300, 5, 40, 12, 60, 12},
        // A short text grows, but never past maxSize.
        {"ab", 300, 200, 20, 10, 48, 48},
        // It grows while the next size still fits, and stops at the last size lower than the box.
        {"ab", 300, 30, 20, 10, 60, 30},
    };
    for (const Case& c : cases) {
        kw::Text* t = Label(c.text, {c.width, c.height}, c.start);
        auto* fit = t->gameObject()->AddComponent<TextSizeFitter>();
        fit->minSize = c.minSize;
        fit->maxSize = c.maxSize;
        Frames(1);
        EXPECT_EQ(t->fontSize, c.fitted) << c.text << " in " << c.width << " x " << c.height;
    }

    kw::Text* t = Label("abcdefghijklmnopqrst", {300, 50}, 40);
    auto* fit = t->gameObject()->AddComponent<TextSizeFitter>();
    Frames(2);
    ASSERT_EQ(t->fontSize, 30);
    // An unchanged box leaves a font set from outside alone; a resized one is fitted next frame.
    t->fontSize = 35;
    Frames(1);
    EXPECT_EQ(t->fontSize, 35);
    t->rectTransform()->SetSizeDelta({150, 50});
    EXPECT_EQ(t->fontSize, 35);
    Frames(1);
    EXPECT_EQ(t->fontSize, 24) << "at 24, twelve glyphs a line: two lines, 48 tall, fit the 50 box";
    // Another text is fitted too: a reused label showing a shorter name grows back.
    t->text = "abc";
    Frames(1);
    EXPECT_EQ(t->fontSize, fit->maxSize);
}

TEST_F(FittersAndIndicatorsTest, TextVerticalSizeFitterTakesTheTextsHeight) {
    kw::Text* t = Label("abcdefghij", {100, 10}, 20);  // ten glyphs of 10 in 100: one line
    auto* fit = t->gameObject()->AddComponent<TextVerticalSizeFitter>();
    int resized = 0;
    fit->onResize = [&] { ++resized; };
    Frames(1);
    EXPECT_EQ(t->rectTransform()->size().y, 10) << "the first frame only starts it";
    Frames(1);
    EXPECT_EQ(t->rectTransform()->size().y, 20);
    EXPECT_EQ(resized, 1);
    t->text += "klmno";
    Frames(1);
    EXPECT_EQ(resized, 1) << "not without SetDirty";
    fit->SetDirty();
    Frames(1);
    EXPECT_EQ(t->rectTransform()->size().y, 40);
    EXPECT_EQ(t->rectTransform()->size().x, 100);
}

TEST_F(FittersAndIndicatorsTest, ProgressBarClampsAndRefusesAnEmptyMaximum) {
    kw::GameObject* track = Box("Track", canvasGo, {0, 0}, {300, 20});
    kw::GameObject* fill = Box("Fill", track, {0, 0}, {0, 20});
    auto* bar = track->AddComponent<ProgressBar>();
    bar->fillRect = track->transform()->AsRect();
    bar->bar = fill->transform()->AsRect();
    bar->valueTxt = Label("", {100, 30}, 20);
    bar->Max(10);
    bar->Value(15);
    EXPECT_EQ(bar->valueTxt->text, "10/10");
    EXPECT_FLOAT_EQ(bar->bar->size().x, 300);
    bar->Value(2.7f);
    EXPECT_EQ(bar->valueTxt->text, "2/10");
    EXPECT_FLOAT_EQ(bar->bar->size().x, 81);
    bar->Max(0);
    EXPECT_FLOAT_EQ(bar->Max(), 10);
    bar->Value(-3);
    EXPECT_EQ(bar->valueTxt->text, "0/10");
    EXPECT_FLOAT_EQ(bar->bar->size().x, 0);
}

TEST_F(FittersAndIndicatorsTest, RadarViewBuildsItsChartAndIsHitOnlyOnIt) {
    kw::GameObject* go = kw::GameObject::Create("Radar", canvasGo->transform(), kw::TransformKind::Rect);
    go->transform()->AsRect()->SetSizeDelta({200, 100});
    auto* radar = go->AddComponent<RadarView>();
    radar->values = {1, 1, 1, 1};
    radar->useStateLine = false;
    // A diamond touching the middles of the edges: (100, 0), (0, 50), (-100, 0), (0, -50).
    const auto& mesh = radar->Mesh();
    ASSERT_EQ(mesh.vertices().size(), 16u);
    const kw::Vec2 tips[4] = {{100, 0}, {0, 50}, {-100, 0}, {0, -50}};
    for (int k = 0; k < 4; ++k) {
        const kw::Vec2 p = mesh.vertices()[static_cast<size_t>(k * 4)].position;
        EXPECT_NEAR(p.x, tips[k].x, 1e-3) << k;
        EXPECT_NEAR(p.y, tips[k].y, 1e-3) << k;
        EXPECT_EQ(mesh.vertices()[static_cast<size_t>(k * 4 + 1)].position, (kw::Vec2{0, 0})) << "filled from the centre";
    }
    EXPECT_TRUE(radar->IsRaycastLocationValid({40, 10}));
    EXPECT_FALSE(radar->IsRaycastLocationValid({90, 40})) << "a corner of the rect outside the diamond";

    // Drawn as any graphic: its triangles in the draw list, in its colour.
    radar->color = {1, 0, 0, 1};
    kw::DrawList list;
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 24u);
    EXPECT_EQ(list.vertices[0].color, (kw::Color{1, 0, 0, 1}));

    // A band instead of a fill, and a spoke per axis drawn after its quad.
    radar->isFill = false;
    radar->useStateLine = true;
    radar->lineWidth = 4;
    const auto& band = radar->Mesh();
    ASSERT_EQ(band.vertices().size(), 32u);
    EXPECT_NEAR(band.vertices()[1].position.x, 80, 1e-3) << "inner point at fillPercent";
    // The spoke of axis 1 (straight up) follows quad 1; axis 0's comes last. Both are 4 wide.
    const auto& v = band.vertices();
    EXPECT_NEAR(v[8].position.x - v[11].position.x, 4, 1e-3);
    EXPECT_NEAR(v[9].position.y, 40, 1e-3) << "lineLength 0.8 of the axis";
    EXPECT_NEAR(v[28].position.y - v[31].position.y, 4, 1e-3) << "a horizontal spoke uses the normal (0, 1)";
}

TEST_F(FittersAndIndicatorsTest, ArrowStretchesTurnsAndSetsItsLength) {
    kw::GameObject* go = Box("Arrow", canvasGo, {0, 0}, {10, 20});
    auto shared = std::make_unique<kw::Material>("Arrow", "UI/Arrow");
    go->GetComponent<kw::Image>()->SetMaterial(shared.get());
    auto* arrow = go->AddComponent<UIArrow>();
    arrow->Start({0, 0, 0});
    arrow->End({0, 100, 0});
    EXPECT_FLOAT_EQ(go->transform()->AsRect()->size().x, 100);
    EXPECT_FLOAT_EQ(go->transform()->AsRect()->size().y, 20);
    EXPECT_NEAR(go->transform()->localRotation().EulerZ(), 90, 1e-3);
    ASSERT_TRUE(arrow->m_arrowMat);
    EXPECT_FLOAT_EQ(arrow->m_arrowMat->GetFloat("_Length"), 0.5f);
    EXPECT_FALSE(shared->HasFloat("_Length")) << "each arrow has a length of its own";
}

TEST_F(FittersAndIndicatorsTest, DraggingTheViewTurnsTheBoundModel) {
    kw::GameObject* view = Box("View", canvasGo, {0, 0}, {400, 400});
    auto* rotation = view->AddComponent<ModelRotationView>();
    Down({0, 0});
    Move({30, 0});
    Move({60, 5});
    Up({60, 5});
    kw::GameObject* model = kw::GameObject::Create("Model");
    rotation->BindModel(model);
    Down({0, 0});
    Move({30, 0});
    Move({50, 5});
    Up({50, 5});
    const kw::Vec3 forward = model->transform()->localRotation() * kw::Vec3{0, 0, 1};
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * 57.29578f, -50, 0.5) << "one degree per pixel, to the left";
}

}  // namespace
}  // namespace kindwater
