/*
 * Checks how a text component measures itself and what it hands to the draw list. CountingService
 * stands in for the font system, giving sizes that can be computed by hand and counting the calls,
 * so the caching of measurements can be seen. The fixture puts one 200 x 60 label at font size 20
 * on a scaled canvas. Tests either ask the label for its preferred size or build a draw list and
 * follow a text command's index to the stored string, style and box.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::Vec2;

// Ten units per byte, one line per '\n', wrapping at whole bytes; remembers what it was asked.
class CountingService final : public kw::TextService {
public:
    Vec2 Measure(const kw::TextStyle& style, std::string_view text, float wrapWidth) override {
        ++calls;
        lastStyle = style;
        float line = 0, widest = 0;
        int lines = 1;
        for (char c : text) {
            // A line break closes the current line and adds no width of its own.
            if (c == '\n') {
                widest = std::max(widest, line);
                line = 0;
                ++lines;
                continue;
            }
            // A line that exactly fills the width still fits. At 200, twenty bytes stay on one
            // line and the next one wraps, so 25 bytes give two lines. A width of zero or less
            // turns wrapping off.
            if (style.wrap && wrapWidth > 0 && line + 10 > wrapWidth) {
                widest = std::max(widest, line);
                line = 0;
                ++lines;
            }
            line += 10;
        }
        // The last line has not been compared yet, so it is included here. An empty string
        // measures zero wide but one line high.
        return {std::max(widest, line), lines * static_cast<float>(style.fontSize)};
    }
    int calls = 0;
    kw::TextStyle lastStyle;
};

class TextTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // On this screen the canvas scaler yields half a pixel per unit, which the expected pixel
        // positions below depend on.
        kw::Screen::SetSize(540, 960);
        auto* canvasGo = kw::GameObject::Create("Canvas", nullptr, kw::TransformKind::Rect);
        canvasGo->AddComponent<kw::Canvas>();
        canvasGo->AddComponent<kw::CanvasScaler>();
        canvas = canvasGo->transform();
        text = kw::GameObject::Create("Label", canvas, kw::TransformKind::Rect)->AddComponent<kw::Text>();
        text->rectTransform()->SetSizeDelta({200, 60});
        text->fontSize = 20;
    }
    void TearDown() override {
        // The installed service is shared state; taking it out lets the next test start with the
        // default measuring.
        kw::TextService::Install(nullptr);
        EngineTest::TearDown();
    }

    kw::Transform* canvas = nullptr;
    kw::Text* text = nullptr;
    kw::DrawList list;
};

TEST_F(TextTest, PreferredSizeGrowsWithTheText) {
    auto service = std::make_shared<CountingService>();
    kw::TextService::Install(service);
    struct Case {
        const char* text;
        float width, height;
    } cases[] = {
        {"", 0, 0},
        {"abc", 30, 20},
        {"abcdefghij", 100, 20},
        {"abcdefghijklmnopqrstuvwxy", 250, 40},  // wraps at the 200-wide box for the height
        {"ab\ncdef", 40, 40},
    };
    // The width is asked for without wrapping, so 25 bytes give 250, while the height wraps at the
    // box and gives two lines. The empty text must report zero height even though the service
    // would return a full line.
    for (const Case& c : cases) {
        text->text = c.text;
        EXPECT_FLOAT_EQ(text->preferredWidth(), c.width) << c.text;
        EXPECT_FLOAT_EQ(text->preferredHeight(), c.height) << c.text;
    }
    text->horizontalOverflow = kw::HorizontalWrapMode::Overflow;
    text->text = "abcdefghijklmnopqrstuvwxy";
    // With overflow the same 25 bytes stay on one line, so the height drops from 40 to 20.
    EXPECT_FLOAT_EQ(text->preferredHeight(), 20);
}

TEST_F(TextTest, MeasuresAgainOnlyWhenSomethingChanged) {
    auto service = std::make_shared<CountingService>();
    kw::TextService::Install(service);
    text->text = "hello";
    text->preferredWidth();
    text->preferredWidth();
    text->preferredHeight();
    text->preferredHeight();
    // Width and height are measured once each, and the repeated questions are answered from what
    // was kept.
    EXPECT_EQ(service->calls, 2);
    text->text = "hello!";
    EXPECT_FLOAT_EQ(text->preferredWidth(), 60);
    text->fontSize = 40;
    EXPECT_FLOAT_EQ(text->preferredHeight(), 40);
    text->rectTransform()->SetSizeDelta({20, 60});
    // Two bytes fit in a width of 20, so six bytes take three lines of 40. The resized box alone
    // has to make the kept height stale.
    EXPECT_FLOAT_EQ(text->preferredHeight(), 120);
    EXPECT_EQ(service->calls, 5);
    // A new font system answers for itself.
    auto other = std::make_shared<CountingService>();
    kw::TextService::Install(other);
    // The text has not changed, yet the width kept from the old service must not be reused.
    text->preferredWidth();
    EXPECT_EQ(other->calls, 1);
}

TEST_F(TextTest, DefaultEstimateGrowsAndSkipsColourTags) {
    // No service is installed in this test, so the sizes come from the built-in estimate. Latin
    // widths are only compared with each other.
    text->text = "gold";
    const float plain = text->preferredWidth();
    text->text = "gold gold";
    EXPECT_GT(text->preferredWidth(), plain);
    text->text = "<color=#FFD700>gold</color>";
    EXPECT_FLOAT_EQ(text->preferredWidth(), plain);
    text->text = "金币";
    // Each of the two Chinese characters counts as one full font size, 2 * 20.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 40);
}

TEST_F(TextTest, TheDrawListCarriesTheTextItsStyleAndItsBox) {
    const std::string rich = "<color=#FF0000>-30</color> power <color=#00FF0080>+5</color>";
    text->text = rich;
    text->color = {1, 1, 1, 0.5f};
    text->alignment = kw::TextAnchor::MiddleCenter;
    text->fontStyle = kw::FontStyle::Bold;
    text->lineSpacing = 1.2f;
    text->font = "Fonts/Title";
    text->gameObject()->AddComponent<kw::CanvasGroup>()->alpha = 0.5f;
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.cmds.size(), 1u);
    ASSERT_EQ(list.cmds[0].kind, kw::DrawCmd::Kind::Text);
    ASSERT_EQ(list.texts.size(), 1u);
    const kw::DrawText& t = list.texts[list.cmds[0].textIndex];
    // The markup is passed on unparsed, and the richText flag in the style tells whether it is to
    // be read as tags.
    EXPECT_EQ(t.text, rich);
    EXPECT_TRUE(t.style.richText);
    EXPECT_EQ(t.style.font, "Fonts/Title");
    EXPECT_EQ(t.style.fontSize, 20);
    EXPECT_EQ(t.style.fontStyle, kw::FontStyle::Bold);
    EXPECT_EQ(t.style.alignment, kw::TextAnchor::MiddleCenter);
    EXPECT_TRUE(t.style.wrap);
    EXPECT_FLOAT_EQ(t.style.lineSpacing, 1.2f);
    // The label's own alpha and the canvas group's multiply: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(t.color.a, 0.25f);
    EXPECT_EQ(t.boxSize, Vec2(200, 60));
    EXPECT_FLOAT_EQ(t.pixelsPerUnit, 0.5f);
    // The box size stays in canvas units while the corners are in screen pixels. At half scale the
    // label is 100 x 30 around the centre 270, 480, so it runs from 220, 465 to 320, 495.
    EXPECT_EQ(t.corners[0], Vec2(220, 465));
    EXPECT_EQ(t.corners[2], Vec2(320, 495));

    text->supportRichText = false;
    text->horizontalOverflow = kw::HorizontalWrapMode::Overflow;
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_FALSE(list.texts.at(0).style.richText);
    EXPECT_FALSE(list.texts.at(0).style.wrap);
    EXPECT_EQ(list.texts.at(0).text, rich);
}

TEST_F(TextTest, TextsSitBetweenImagesInDrawingOrderAndKeepTheirClip) {
    auto* holder = kw::GameObject::Create("Holder", canvas, kw::TransformKind::Rect);
    holder->transform()->AsRect()->SetSizeDelta({100, 100});
    holder->AddComponent<kw::RectMask2D>();
    text->transform()->SetParent(holder->transform(), false);
    text->text = "x";
    auto* second = kw::GameObject::Create("Second", holder->transform(), kw::TransformKind::Rect)->AddComponent<kw::Text>();
    second->text = "y";
    auto* empty = kw::GameObject::Create("Empty", holder->transform(), kw::TransformKind::Rect)->AddComponent<kw::Text>();
    (void)empty;
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.cmds.size(), 2u);  // an empty text draws nothing
    EXPECT_TRUE(list.cmds[0].clipped);
    // The 100 x 100 holder is 50 x 50 pixels at half scale, centred on 270, 480.
    EXPECT_EQ(list.cmds[0].clip, (kw::Rect{245, 455, 50, 50}));
    EXPECT_EQ(list.texts[list.cmds[1].textIndex].text, "y");
}

TEST_F(TextTest, WarmFramesKeepTheTextStorage) {
    // A string this long keeps its characters in a heap buffer, so an unchanged address after the
    // second build shows that the buffer was reused and not allocated again.
    text->text = "a text long enough to live on the heap, not in the string itself";
    kw::UIRenderer::BuildDrawList(list);
    const char* storage = list.texts.at(0).text.data();
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_EQ(list.texts.at(0).text.data(), storage);
    text->text.clear();
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_TRUE(list.texts.empty());
}

TEST_F(TextTest, LabelsUseTheirFontAsset) {
    auto* label = kw::GameObject::Create("Title", canvas, kw::TransformKind::Rect)->AddComponent<kw::TextLabel>();
    label->gameObject()->SetTag("CustomFont");
    label->text = "Kindwater";
    label->font = "Noto Sans CJK SC";
    kw::UIRenderer::BuildDrawList(list);
    // The fixture's own label has no text and draws nothing, so index 0 is the new label. Its font
    // name is used as long as the font asset has no path.
    EXPECT_EQ(list.texts.at(0).style.font, "Noto Sans CJK SC");
    label->fontAsset.SetPath("Fonts/Headline");
    // Once the asset has a path, it wins over the font name. The style is read directly, so no new
    // draw list is needed.
    EXPECT_EQ(label->style().font, "Fonts/Headline");
}

}  // namespace
