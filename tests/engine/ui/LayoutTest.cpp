/*
 * Checks where grid, vertical and horizontal layout groups place their children and how a content
 * size fitter sizes a list, a grid or a text. The fixture supplies one canvas on a 1000 x 1000
 * screen and a text measurer with predictable sizes. A test hangs boxes under that canvas, sets
 * fields on the layout components and runs a layout pass before reading results, because the field
 * assignments alone are not expected to move anything. Child positions are then compared through
 * FromTopLeft, which turns pivot-based, y-up coordinates into offsets from the parent's top-left
 * corner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::Vec2;

// Ten units per byte on one line.
class FixedService final : public kw::TextService {
public:
    // The wrap width is ignored and the height is the font size, so expected sizes can be worked
    // out by hand: five bytes at font size 24 measure 50 x 24.
    Vec2 Measure(const kw::TextStyle& style, std::string_view text, float) override {
        return {10.f * text.size(), static_cast<float>(style.fontSize)};
    }
};

class LayoutTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kw::Screen::SetSize(1000, 1000);
        auto* canvasGo = kw::GameObject::Create("Canvas", nullptr, kw::TransformKind::Rect);
        canvasGo->AddComponent<kw::Canvas>();
        canvas = canvasGo->transform();
        kw::TextService::Install(std::make_shared<FixedService>());
    }
    void TearDown() override {
        // The measurer is installed through a static call, so it would stay in place for later
        // tests if it were not taken out here.
        kw::TextService::Install(nullptr);
        EngineTest::TearDown();
    }

    // The size is written as a size delta, which equals the real size only while the anchors meet
    // in one point. A test that stretches the anchors afterwards gets the parent's extent plus
    // this delta.
    kw::RectTransform* Box(const std::string& name, kw::Transform* parent, Vec2 size = {100, 100}) {
        auto* go = kw::GameObject::Create(name, parent, kw::TransformKind::Rect);
        go->transform()->AsRect()->SetSizeDelta(size);
        return go->transform()->AsRect();
    }

    // A child's rect in its parent's rect space, measured from the parent's top-left corner
    // (x right, y down), as layout thinks of it.
    static kw::Rect FromTopLeft(kw::RectTransform* child) {
        // The parent must itself be a rect. Both rects are relative to their own pivots, so the
        // child's local position has to be added before the edges compare. With a centred pivot a
        // 500 x 400 parent has its left edge at -250 and its top at 200; a child whose left edge
        // is at -240 and top at 180 comes out at 10, 20. Scale and rotation are not taken into
        // account.
        auto* parent = child->parent()->AsRect();
        const kw::Rect pr = parent->rect();
        const kw::Vec3 p = child->localPosition();
        const kw::Rect r = child->rect();
        return {p.x + r.x - pr.x, (pr.y + pr.height) - (p.y + r.y + r.height), r.width, r.height};
    }

    kw::Transform* canvas = nullptr;
};

TEST_F(LayoutTest, GridPlacesCellsRowByRow) {
    auto* bag = Box("Bag", canvas, {500, 400});
    auto* grid = bag->gameObject()->AddComponent<kw::GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 5};
    // The first two values are the horizontal paddings, the third is the top and the last the
    // bottom. That puts the first cell at 10, 20 and leaves 480 units of width for the columns.
    grid->padding = {10, 10, 20, 0};
    std::vector<kw::RectTransform*> slots;
    // The slots start at 30 x 30 so that the expected 100 x 80 can only come from the grid's cell
    // size.
    for (int i = 0; i < 7; ++i) slots.push_back(Box("Slot" + std::to_string(i), bag, {30, 30}));
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(bag);
    // (500 - 20 + 10) / 110: four columns.
    const kw::Rect expected[] = {{10, 20, 100, 80},  {120, 20, 100, 80}, {230, 20, 100, 80}, {340, 20, 100, 80},
                                 {10, 105, 100, 80}, {120, 105, 100, 80}, {230, 105, 100, 80}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(FromTopLeft(slots[i]), expected[i]) << i;
    // Axis 1 is the vertical one. Seven cells in four columns make two rows, so the answer is 185
    // and does not follow the bag's own height of 400.
    EXPECT_FLOAT_EQ(kw::LayoutRebuilder::GetPreferredSize(bag, 1), 20 + 80 * 2 + 5);

    grid->constraint = kw::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = kw::TextAnchor::UpperCenter;
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(bag);
    // Two columns, 210 wide, centred in the 480 between the paddings.
    EXPECT_EQ(FromTopLeft(slots[0]), (kw::Rect{145, 20, 100, 80}));
    // Slot 6 is alone in the fourth row, three steps of 80 + 5 below the top padding, and still
    // starts at the left column instead of being centred by itself.
    EXPECT_EQ(FromTopLeft(slots[6]), (kw::Rect{145, 20 + 3 * 85, 100, 80}));
    EXPECT_FLOAT_EQ(kw::LayoutRebuilder::GetPreferredSize(bag, 1), 20 + 80 * 4 + 5 * 3);

    // An inactive slot leaves no hole.
    slots[0]->gameObject()->SetActive(false);
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(bag);
    // Slot 1 stood in the second column at x 255 and now takes the first cell.
    EXPECT_EQ(FromTopLeft(slots[1]), (kw::Rect{145, 20, 100, 80}));
}

TEST_F(LayoutTest, GridStartCornerAndAxis) {
    // 220 is exactly two cells and one gap on both axes, so no spare room is left for alignment to
    // shift the cells.
    auto* bag = Box("Bag", canvas, {220, 220});
    auto* grid = bag->gameObject()->AddComponent<kw::GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {20, 20};
    std::vector<kw::RectTransform*> slots;
    for (int i = 0; i < 3; ++i) slots.push_back(Box("Slot" + std::to_string(i), bag));
    // A vertical start axis fills a column before opening the next: slot 1 goes below slot 0, and
    // slot 2 starts the second column.
    grid->startAxis = kw::GridLayoutGroup::Axis::Vertical;
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(bag);
    EXPECT_EQ(FromTopLeft(slots[1]), (kw::Rect{0, 120, 100, 100}));
    EXPECT_EQ(FromTopLeft(slots[2]), (kw::Rect{120, 0, 100, 100}));
    grid->startAxis = kw::GridLayoutGroup::Axis::Horizontal;
    // Rows now run from right to left and stack upwards, so the third slot lands above the first.
    grid->startCorner = kw::GridLayoutGroup::Corner::LowerRight;
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(bag);
    EXPECT_EQ(FromTopLeft(slots[0]), (kw::Rect{120, 120, 100, 100}));
    EXPECT_EQ(FromTopLeft(slots[1]), (kw::Rect{0, 120, 100, 100}));
    EXPECT_EQ(FromTopLeft(slots[2]), (kw::Rect{120, 0, 100, 100}));
}

TEST_F(LayoutTest, VerticalListWithAFitterGrowsWithItsRows) {
    auto* list = Box("List", canvas, {300, 10});
    list->SetPivot({0.5f, 1});
    auto* group = list->gameObject()->AddComponent<kw::VerticalLayoutGroup>();
    group->spacing = 4;
    group->padding = {5, 5, 6, 6};
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    list->gameObject()->AddComponent<kw::ContentSizeFitter>()->verticalFit = kw::ContentSizeFitter::FitMode::PreferredSize;
    std::vector<kw::RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        auto* row = Box("Row" + std::to_string(i), list);
        auto* e = row->gameObject()->AddComponent<kw::LayoutElement>();
        // The preferred heights are 40, 50 and 60, all different from the 100 that Box gives a
        // row, which shows that the group controls the height.
        e->preferredHeight = 40.f + 10 * i;
        rows.push_back(row);
    }
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(list->size().y, 6 + 40 + 4 + 50 + 4 + 60 + 6);
    // The width is 300 less 5 on each side. Each top is the previous top plus that row's height
    // and the spacing: 6, then 6 + 40 + 4 = 50, then 50 + 50 + 4 = 104.
    EXPECT_EQ(FromTopLeft(rows[0]), (kw::Rect{5, 6, 290, 40}));
    EXPECT_EQ(FromTopLeft(rows[1]), (kw::Rect{5, 50, 290, 50}));
    EXPECT_EQ(FromTopLeft(rows[2]), (kw::Rect{5, 104, 290, 60}));

    // Frames lay out by themselves too.
    Box("Row3", list)->gameObject()->AddComponent<kw::LayoutElement>()->preferredHeight = 10;
    kw::DrawList dl;
    // No rebuild is forced here: building the draw list has to run the pending layout, which adds
    // one spacing and the new row to the 170 from before.
    kw::UIRenderer::BuildDrawList(dl);
    EXPECT_FLOAT_EQ(list->size().y, 170 + 4 + 10);
    rows[1]->gameObject()->AddComponent<kw::LayoutElement>();
    rows[1]->GetComponent<kw::LayoutElement>()->ignoreLayout = true;
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // An ignored row takes one spacing away along with its own 50, leaving 130.
    EXPECT_FLOAT_EQ(list->size().y, 184 - 4 - 50);
}

TEST_F(LayoutTest, HorizontalRowSharesSpareRoomByFlexibility) {
    auto* bar = Box("Bar", canvas, {400, 50});
    auto* group = bar->gameObject()->AddComponent<kw::HorizontalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;
    // Forced expansion is off so that spare width is shared by flexibleWidth alone.
    group->childForceExpandWidth = false;
    group->spacing = 10;
    auto* fixed = Box("Fixed", bar);
    fixed->gameObject()->AddComponent<kw::LayoutElement>()->preferredWidth = 100;
    auto* stretch = Box("Stretch", bar);
    auto* e = stretch->gameObject()->AddComponent<kw::LayoutElement>();
    e->preferredWidth = 50;
    e->flexibleWidth = 1;
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    EXPECT_EQ(FromTopLeft(fixed), (kw::Rect{0, 0, 100, 50}));
    // Preferred widths and spacing use 100 + 10 + 50 of the 400. The remaining 240 goes to the one
    // flexible child, making it 290 wide.
    EXPECT_EQ(FromTopLeft(stretch), (kw::Rect{110, 0, 290, 50}));

    // Only the order flips, not the sizes: Stretch fills 0 to 290 and Fixed follows after the gap
    // at 300.
    group->reverseArrangement = true;
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    EXPECT_EQ(FromTopLeft(stretch).x, 0);
    EXPECT_EQ(FromTopLeft(fixed).x, 300);
}

// A bag: scroll content with a grid that grows downwards as items come in.
TEST_F(LayoutTest, FittedGridContentGrowsWithItsCells) {
    auto* view = Box("View", canvas, {460, 300});
    auto* content = Box("Content", view, {0, 0});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    // With the pivot on the top edge, a change of height moves only the bottom. The local y stays
    // 150, half the view's 300, above the view's centre.
    content->SetPivot({0.5f, 1});
    auto* grid = content->gameObject()->AddComponent<kw::GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {20, 20};
    grid->constraint = kw::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    content->gameObject()->AddComponent<kw::ContentSizeFitter>()->verticalFit =
        kw::ContentSizeFitter::FitMode::PreferredSize;
    // The item counts sit on both sides of a row break. Five items need two rows, 2 * 100 + 20 =
    // 220, and thirteen need four, 4 * 100 + 3 * 20 = 460. Items are only ever added, so the
    // counts must ascend.
    struct Step {
        int items;
        float height;
    } steps[] = {{1, 100}, {4, 100}, {5, 220}, {12, 340}, {13, 460}};
    int made = 0;
    for (const Step& st : steps) {
        while (made < st.items) Box("Item" + std::to_string(made++), content);
        kw::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        EXPECT_FLOAT_EQ(content->size().y, st.height) << st.items << " items";
        EXPECT_FLOAT_EQ(content->size().x, 460);
    }
    // The top edge stays put while the content grows down.
    EXPECT_FLOAT_EQ(content->localPosition().y, 150);
    auto* last = content->GetChild(12)->AsRect();
    EXPECT_EQ(FromTopLeft(last), (kw::Rect{0, 360, 100, 100}));
}

// Rows whose own groups depend on the width the list gives them.
TEST_F(LayoutTest, NestedGroupsLayOutOuterFirst) {
    auto* list = Box("List", canvas, {300, 400});
    auto* v = list->gameObject()->AddComponent<kw::VerticalLayoutGroup>();
    v->childControlWidth = true;
    v->childControlHeight = false;
    v->childForceExpandHeight = false;
    // The row starts 10 wide. Its children can reach 150 each only if the list widens it to 300
    // before the row's own group divides the width.
    auto* row = Box("Row", list, {10, 50});
    auto* h = row->gameObject()->AddComponent<kw::HorizontalLayoutGroup>();
    h->childControlWidth = true;
    h->childForceExpandWidth = true;
    auto* a = Box("A", row);
    auto* b = Box("B", row);
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(row->size().x, 300);
    EXPECT_EQ(FromTopLeft(a), (kw::Rect{0, 0, 150, 100}));
    EXPECT_EQ(FromTopLeft(b), (kw::Rect{150, 0, 150, 100}));
}

TEST_F(LayoutTest, AFittedTextTakesItsPreferredSize) {
    auto* label = Box("Label", canvas, {10, 10});
    auto* text = label->gameObject()->AddComponent<kw::Text>();
    text->fontSize = 24;
    // Overflow keeps the 10-wide starting box from limiting the text's width.
    text->horizontalOverflow = kw::HorizontalWrapMode::Overflow;
    auto* fitter = label->gameObject()->AddComponent<kw::ContentSizeFitter>();
    fitter->horizontalFit = kw::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = kw::ContentSizeFitter::FitMode::PreferredSize;
    text->text = "12345";
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    EXPECT_EQ(label->size(), Vec2(50, 24));
    text->text = "1234567890";
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    EXPECT_EQ(label->size(), Vec2(100, 24));
}

}  // namespace
