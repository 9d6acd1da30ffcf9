// Layout before a frame runs only for trees where something changed, and then gives what a
// full layout of the tree gives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::Vec2;

class FixedService final : public kw::TextService {
public:
    // Width is 10 per byte and height is the font size, whatever width limit is passed, so text
    // never wraps. "hello" at size 20 measures 50 x 20, and at size 40 it measures 50 x 40, which
    // makes a text change easy to predict.
    Vec2 Measure(const kw::TextStyle& style, std::string_view text, float) override {
        return {10.f * text.size(), static_cast<float>(style.fontSize)};
    }
};

// A column that counts its layout passes.
class CountingColumn final : public kw::HorizontalOrVerticalLayoutGroup {
public:
    CountingColumn() : HorizontalOrVerticalLayoutGroup(true) {}
    // The layout is set one axis at a time. Counting only axis 1 makes a pass over both axes count
    // once, and the call to the base still does the real placing.
    void SetLayout(int axis) override {
        if (axis == 1) ++passes;
        HorizontalOrVerticalLayoutGroup::SetLayout(axis);
    }
    int passes = 0;
};

// Builds a canvas with one counted column and an unrelated box beside it, settles the layout, and
// lets tests see whether a change triggers another pass. The members are public because the case
// lambdas reach them through a LayoutDirtyTest&, which protected access would refuse inside the
// derived class that TEST_F creates.
class LayoutDirtyTest : public kwtest::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        kw::Screen::SetSize(1000, 1000);
        // Installed before the label exists and before the first layout, so that layout already
        // uses the fixed measurements.
        kw::TextService::Install(std::make_shared<FixedService>());
        auto* canvasGo = kw::GameObject::Create("Canvas", nullptr, kw::TransformKind::Rect);
        canvasGo->AddComponent<kw::Canvas>();
        canvas = canvasGo->transform()->AsRect();
        // A column stretched over the canvas's left half, sized rows, and a label row whose
        // height its text decides.
        list = Box("List", canvas, {0, 0});
        list->SetAnchorMin({0, 0});
        list->SetAnchorMax({0.5f, 1});
        column = list->gameObject()->AddComponent<CountingColumn>();
        column->spacing = 4;
        // The column sets each row's height from its preferred one and hands out no spare room, so
        // a row's preferred height directly moves the rows that follow it.
        column->childControlHeight = true;
        column->childForceExpandHeight = false;
        // SetUp can run more than once within a test, and pointers left from the earlier scene
        // must not stay in the list.
        rows.clear();
        for (int i = 0; i < 3; ++i) {
            rows.push_back(Box("Row" + std::to_string(i), list, {50, 30}));
            auto* e = rows.back()->gameObject()->AddComponent<kw::LayoutElement>();
            e->preferredHeight = 30;
        }
        label = Box("Label", list, {50, 0})->gameObject()->AddComponent<kw::Text>();
        label->fontSize = 20;
        label->SetText("hello");
        // Elsewhere on the canvas, outside the column.
        other = Box("Other", canvas, {10, 10});
        // Settles everything the construction marked as changed. Only then is the counter cleared,
        // so later counts belong to the test's own change.
        kw::UIRenderer::PrepareCanvases();
        column->passes = 0;
    }
    void TearDown() override {
        kw::TextService::Install(nullptr);
        EngineTest::TearDown();
    }

    kw::RectTransform* Box(const std::string& name, kw::Transform* parent, Vec2 size) {
        auto* go = kw::GameObject::Create(name, parent, kw::TransformKind::Rect);
        go->transform()->AsRect()->SetSizeDelta(size);
        return go->transform()->AsRect();
    }

    struct Placed {
        Vec2 position, size;
    };
    // Walks the column's current children instead of the rows vector, so added, moved and
    // reparented rows are reflected and the pointer to a destroyed row is never touched.
    std::vector<Placed> Placement() const {
        std::vector<Placed> out;
        for (kw::Transform* t : list->children())
            out.push_back({t->AsRect()->anchoredPosition(), t->AsRect()->rect().size()});
        return out;
    }

    kw::RectTransform* canvas = nullptr;
    kw::RectTransform* list = nullptr;
    CountingColumn* column = nullptr;
    std::vector<kw::RectTransform*> rows;
    kw::Text* label = nullptr;
    kw::RectTransform* other = nullptr;
};

TEST_F(LayoutDirtyTest, EachChangeLaysTheTreeOutOnceAsAFullLayoutWould) {
    struct Case {
        const char* change;
        std::function<void(LayoutDirtyTest&)> apply;
    };
    // Each entry makes one kind of change that must reach the column. The resize works through the
    // anchors: the column covers half the canvas, so its width goes from 500 to 400.
    const std::vector<Case> cases = {
        {"a row's size", [](LayoutDirtyTest& t) { t.rows[0]->SetSizeDelta({80, 30}); }},
        {"a row's anchors", [](LayoutDirtyTest& t) { t.rows[1]->SetAnchorMax({1, 1}); }},
        {"a row moved by hand", [](LayoutDirtyTest& t) { t.rows[2]->SetAnchoredPosition({300, 300}); }},
        {"the label's text", [](LayoutDirtyTest& t) { t.label->SetText("a longer line"); }},
        {"a text field set directly, then flagged",
         [](LayoutDirtyTest& t) {
             t.label->fontSize = 40;
             // The font size is a plain assignment, unlike SetText, so the change is reported by
             // this separate call.
             t.label->SetLayoutDirty();
         }},
        {"a layout setting, then flagged",
         [](LayoutDirtyTest& t) {
             t.column->spacing = 12;
             kw::LayoutRebuilder::MarkLayoutForRebuild(t.list);
         }},
        {"a row hidden", [](LayoutDirtyTest& t) { t.rows[0]->gameObject()->SetActive(false); }},
        {"a row shown again",
         [](LayoutDirtyTest& t) {
             t.rows[0]->gameObject()->SetActive(false);
             // Hiding the row causes a pass of its own. It is run and the counter cleared here, so
             // that only showing the row again is counted.
             kw::UIRenderer::PrepareCanvases();
             t.column->passes = 0;
             t.rows[0]->gameObject()->SetActive(true);
         }},
        {"a row added", [](LayoutDirtyTest& t) { t.Box("New", t.list, {20, 20}); }},
        {"a row destroyed", [](LayoutDirtyTest& t) { kw::GameObject::DestroyImmediate(t.rows[1]->gameObject()); }},
        {"a row moved to the front", [](LayoutDirtyTest& t) { t.rows[2]->SetAsFirstSibling(); }},
        {"a row reparented away", [](LayoutDirtyTest& t) { t.rows[0]->SetParent(t.other, false); }},
        {"a layout element disabled",
         [](LayoutDirtyTest& t) { t.rows[1]->gameObject()->GetComponent<kw::LayoutElement>()->SetEnabled(false); }},
        {"a layout element added",
         [](LayoutDirtyTest& t) {
             t.rows[1]->gameObject()->GetComponent<kw::LayoutElement>()->SetEnabled(false);
             kw::UIRenderer::PrepareCanvases();
             t.column->passes = 0;
             // The height is assigned after the component is added, yet it still counts, because
             // layout waits for the next PrepareCanvases.
             t.rows[1]->gameObject()->AddComponent<kw::LayoutElement>()->preferredHeight = 70;
         }},
        {"the canvas resized", [](LayoutDirtyTest&) { kw::Screen::SetSize(800, 1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Gives each case a fresh scene. The order matters: the framework has already run SetUp
        // once and will run TearDown once more at the end, so tearing down first keeps the calls
        // paired.
        TearDown();
        SetUp();
        c.apply(*this);
        kw::UIRenderer::PrepareCanvases();
        EXPECT_EQ(column->passes, 1);
        // Nothing changed since: the next pass leaves the tree alone.
        kw::UIRenderer::PrepareCanvases();
        EXPECT_EQ(column->passes, 1);
        // Taken before the forced rebuild, which lays out the same column again and would hide any
        // difference.
        const std::vector<Placed> after = Placement();
        kw::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
        const std::vector<Placed> full = Placement();
        // The loop indexes both lists by the same i, so unequal lengths have to stop the test
        // here.
        ASSERT_EQ(after.size(), full.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].position, full[i].position) << "child " << i;
            EXPECT_EQ(after[i].size, full[i].size) << "child " << i;
        }
    }
}

TEST_F(LayoutDirtyTest, ChangesOutsideTheTreeOrBesideLayoutLeaveItAlone) {
    const std::vector<Placed> before = Placement();
    // This box is a sibling of the column, so neither its size nor its position can affect the
    // rows.
    other->SetSizeDelta({40, 40});
    other->SetAnchoredPosition({100, 100});
    // Scale and colour change how things are drawn but not the sizes that layout works with, so
    // neither may cause a pass.
    rows[0]->SetLocalScale({2, 2, 1});
    label->color = kw::Color{1, 0, 0, 1};
    // The same text again is no change.
    label->SetText("hello");
    kw::UIRenderer::PrepareCanvases();
    EXPECT_EQ(column->passes, 0);
    const std::vector<Placed> after = Placement();
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].position, before[i].position);
}

TEST_F(LayoutDirtyTest, AFitterAboveTheColumnFollowsWhatChangesInside) {
    // The column's own height now follows its rows.
    list->SetAnchorMax({0.5f, 0});
    auto* fitter = list->gameObject()->AddComponent<kw::ContentSizeFitter>();
    fitter->verticalFit = kw::ContentSizeFitter::FitMode::PreferredSize;
    kw::UIRenderer::PrepareCanvases();
    const float before = list->rect().height;
    rows[0]->gameObject()->GetComponent<kw::LayoutElement>()->preferredHeight = 130;
    // The mark is put on the row, not on the column, so it has to travel up to the fitter for the
    // height to change.
    kw::LayoutRebuilder::MarkLayoutForRebuild(rows[0]);
    kw::UIRenderer::PrepareCanvases();
    // The row's preferred height goes from 30 to 130 and nothing else changes, so the column grows
    // by exactly 100.
    EXPECT_FLOAT_EQ(list->rect().height, before + 100);
}

TEST_F(LayoutDirtyTest, ARectIsMeasuredAgainOnceItsParentChangesSize) {
    auto* fill = Box("Fill", other, {0, 0});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    // Reading the width before the parent changes matters: a value remembered from this call would
    // make the next check fail.
    EXPECT_FLOAT_EQ(fill->rect().width, 10);
    other->SetSizeDelta({40, 10});
    EXPECT_FLOAT_EQ(fill->rect().width, 40);
    other->SetParent(list, false);
    other->SetAnchorMin({0, 0});
    other->SetAnchorMax({1, 0});
    other->SetSizeDelta({0, 10});
    // No layout runs between the changes and this read. The width must come through two levels of
    // stretched anchors, from the column to its new child and on to the box inside it.
    EXPECT_FLOAT_EQ(fill->rect().width, list->rect().width);
}

}  // namespace
