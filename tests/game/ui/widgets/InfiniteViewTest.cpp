/*
 * Checks a scrolling list that keeps items just for the rows in view and hands those that scroll
 * out to the rows that scroll in. Init sets the row count and makes the first items; a scroll
 * event then makes the view compare its items with the visible band and refill the ones that
 * changed rows. The tests read the view's listItem for the rows shown and use the onInitializeItem
 * callback to see which rows were filled. Row arithmetic and content size are also checked
 * directly, without scrolling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "src/ui/widgets/GroupIndexList.h"
#include "src/ui/widgets/InfiniteItem.h"
#include "src/ui/widgets/InfiniteView.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kindwater {
namespace {

// A vertical view 100 tall per row in a 500-tall viewport; the item template lies outside
// the content, as a template object of the window would.
class InfiniteViewTest : public kwtest::UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        kw::GameObject* area = Box("Scroll", canvasGo, {0, 0}, {400, 500});
        scroll = area->AddComponent<kw::ScrollRect>();
        content = Node("Content", area)->transform()->AsRect();
        // Content hangs from the top edge with its pivot at the top left, so moving it up by n *
        // 100 brings row n to the top of the viewport.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({0, 0});
        scroll->content = content;
        templ = Box("Row", canvasGo, {0, 0}, {400, 100});
        templ->SetActive(false);
        view = area->AddComponent<InfiniteView>();
        view->arrangement = InfiniteView::Arrangement::Vertical;
        view->cellWidth = 400;
        view->cellHeight = 100;
        view->scrollRect = scroll;
        view->content = content;
        view->goItemPrefab = templ;
        // Recording the rows filled lets a test tell a reused item from one that simply stayed.
        view->onInitializeItem = [this](kw::GameObject*, int32_t row) { filled.push_back(row); };
    }

    // Reuse can leave listItem out of row order, so the rows are sorted before comparing.
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> rows;
        for (const auto& item : view->listItem) rows.push_back(item->index);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void ScrollToLine(int line) {
        content->SetAnchoredPosition({0, static_cast<float>(line) * 100});
        // Raising the event by hand makes the view react at once, with no frame run.
        scroll->onValueChanged.Invoke(scroll->normalizedPosition());
    }

    kw::ScrollRect* scroll = nullptr;
    kw::RectTransform* content = nullptr;
    kw::GameObject* templ = nullptr;
    InfiniteView* view = nullptr;
    std::vector<int32_t> filled;
};

TEST_F(InfiniteViewTest, KeepsOnlyTheBandAliveAndReusesItemsThatLeaveIt) {
    view->Init(100);
    EXPECT_EQ(content->sizeDelta().y, 100 * 100);
    // A viewport of 500 holds five rows of 100.
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(content->childCount(), 5);
    EXPECT_EQ(content->GetChild(3)->gameObject()->name(), "03");
    EXPECT_EQ(content->GetChild(3)->localPosition().y, -350);  // row 3 centred 3.5 rows down

    std::set<kw::GameObject*> before;
    for (auto& item : view->listItem)
        if (item->index <= 2) before.insert(item->gameObject());
    filled.clear();
    ScrollToLine(3);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{3, 4, 5, 6, 7}));
    EXPECT_EQ(content->childCount(), 5) << "no item is made while scrolling";
    // Rows 3 and 4 were already shown and are not filled again; the items of rows 0 to 2 take over
    // 5, 6 and 7.
    EXPECT_EQ(filled, (std::vector<int32_t>{5, 6, 7}));
    for (auto& item : view->listItem) {
        if (item->index >= 5) {
            EXPECT_TRUE(before.count(item->gameObject())) << item->index;
        }
    }
    EXPECT_TRUE(kw::GameObject::Find("07"));

    // Rows past 9 have no leading zero; the end of the list makes no item past it.
    ScrollToLine(97);
    // Three rows are left at the end, so two of the five items are parked and drop out of
    // listItem.
    EXPECT_EQ(Shown(), (std::vector<int32_t>{97, 98, 99}));
    EXPECT_TRUE(kw::GameObject::Find("99"));
    EXPECT_TRUE(kw::GameObject::Find("0-1")) << "parked items are named for index -1";
}

TEST_F(InfiniteViewTest, RowCountHonoursWholeLinesAndTheMinimum) {
    struct Case {
        int32_t rows, perLine, minimum;
        bool whole;
        int32_t counted;
    } cases[] = {{7, 3, 0, true, 9}, {7, 3, 0, false, 7}, {6, 3, 0, true, 6}, {4, 1, 10, false, 10}, {12, 1, 10, false, 12}};
    for (const Case& c : cases) {
        view->dataCount = c.rows;
        view->maxPerLine = c.perLine;
        view->minViewCount = c.minimum;
        view->keepWholeLine = c.whole;
        EXPECT_EQ(view->GetDataCount(), c.counted) << c.rows << " rows, " << c.perLine << " per line";
    }
}

TEST_F(InfiniteViewTest, PositionsAndContentSizeFollowTheArrangement) {
    view->maxPerLine = 3;
    view->cellWidth = 100;
    view->cellHeight = 50;
    view->cellWidthSpace = 10;
    view->cellHeightSpace = 5;
    view->leftOffset = 7;
    view->topOffset = 4;
    view->bottomOffset = 2;
    // Row 4 of three per line: line 1, column 1.
    EXPECT_EQ(view->GetLocalPositionByIndex(4), (kw::Vec3{110 + 7 + 50, -55 - 4 - 25, 0}));
    view->SetDataCount(7);  // three lines
    // Two gaps lie between three lines, which gives 4 + 150 + 10 + 2 = 166.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 4 + 3 * 50 + 2 * 5 + 2);
    view->arrangement = InfiniteView::Arrangement::Horizontal;
    // Horizontal: row 4 is in column 1, second from the top.
    EXPECT_EQ(view->GetLocalPositionByIndex(4), (kw::Vec3{110 + 7 + 50, -55 - 4 - 25, 0}));
    // Row 4 lands on the same point in both arrangements, so row 2 tells them apart: here it is
    // third in the first column, not third in the first line.
    EXPECT_EQ(view->GetLocalPositionByIndex(2), (kw::Vec3{7 + 50, -110 - 4 - 25, 0}));
}

TEST_F(InfiniteViewTest, AddAndDeleteRowsRenumberTheItems) {
    view->Init(3);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2}));
    // The end of the data is in view: the new row 1 pushes rows 1 and 2 on.
    view->AddItem(1);
    EXPECT_EQ(view->dataCount, 4);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2, 3}));
    filled.clear();
    view->DelItem(0);
    EXPECT_EQ(view->dataCount, 3);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2}));
    view->AddItem(-1);
    view->AddItem(9);
    // With three rows the last one is 2, so 3 is just past the end.
    view->DelItem(3);
    EXPECT_EQ(view->dataCount, 3) << "rows out of range are ignored";
}

TEST_F(InfiniteViewTest, InitWithoutATemplateLogsAndMakesNothing) {
    view->goItemPrefab = {};
    view->Init(10);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error,
                               "异常:请检测<Scroll>对象上UIWarpContent对应ScrollRect、Content、GoItemPrefab 是否存在值....Scroll _Content_null"));
    EXPECT_EQ(content->childCount(), 0);
    EXPECT_TRUE(view->listItem.empty());
}

TEST_F(InfiniteViewTest, SetCurrentPositionPlacesTheContentWithinTheRows) {
    view->Init(10);
    view->cellWidthSpace = 4;
    view->SetCurrentPosition(2);
    // The offset is one gap minus two steps of cell plus gap: 4 - 2 * (400 + 4) = -804.
    EXPECT_EQ(content->localPosition(), (kw::Vec3{4 - 2 * 404.f, 0, 0}));
    view->SetCurrentPosition(10);
    EXPECT_EQ(content->localPosition(), (kw::Vec3{4 - 2 * 404.f, 0, 0})) << "past the last row: unchanged";
}

TEST_F(InfiniteViewTest, GroupIndexListShowsExactlyOneChild) {
    kw::GameObject* group = Node("Group", canvasGo);
    for (const char* name : {"a", "b", "c"}) Box(name, group, {0, 0});
    auto* list = group->AddComponent<GroupIndexList>();
    // The list has its entries as soon as the component is added, so the children have to be made
    // before it.
    ASSERT_EQ(list->Count(), 3);
    for (auto& o : list->objs) EXPECT_FALSE(o->activeSelf());
    list->Show(1);
    EXPECT_FALSE(list->objs[0]->activeSelf());
    EXPECT_TRUE(list->objs[1]->activeSelf());
    // An index out of range still hides the entry shown before, leaving none visible, and logs an
    // error.
    list->Show(7);
    EXPECT_FALSE(list->objs[1]->activeSelf());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "no entry 7"));
}

}  // namespace
}  // namespace kindwater
