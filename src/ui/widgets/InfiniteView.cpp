#include "src/ui/widgets/InfiniteView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "src/ui/widgets/InfiniteItem.h"

namespace kindwater {
namespace {
// Accepts null so that Init's error can show which reference is unset.
std::string NameOf(const kw::Object* o) { return o ? o->GetName() : std::string("null"); }
}  // namespace

int32_t InfiniteView::GetDataCount() const {
    int32_t n = std::max(dataCount, minViewCount);
    const int32_t perLine = std::max(maxPerLine, 1);
    // With 7 rows and 3 per line the remainder is 1, so 2 are added to make 9.
    if (keepWholeLine && n % perLine != 0) n += perLine - n % perLine;
    return n;
}

kw::Vec3 InfiniteView::GetLocalPositionByIndex(int32_t i) const {
    const int32_t perLine = std::max(maxPerLine, 1);
    float x = 0, y = 0;
    // The quotient of a parked item's -1 rounds toward zero, as its place one cell before row 0.
    if (arrangement == Arrangement::Vertical) {
        x = static_cast<float>(i % perLine) * (cellWidth + cellWidthSpace);
        y = -static_cast<float>(i / perLine) * (cellHeight + cellHeightSpace);
    } else {
        x = static_cast<float>(i / perLine) * (cellWidth + cellWidthSpace);
        y = -static_cast<float>(i % perLine) * (cellHeight + cellHeightSpace);
    }
    return {x + leftOffset + cellWidth / 2, y - topOffset - cellHeight / 2, 0};
}

void InfiniteView::setUpdateContentSize() {
    if (!content) return;
    const int32_t perLine = std::max(maxPerLine, 1);
    // Rounds up, so 7 rows at 3 per line take (7 + 2) / 3 = 3 lines.
    const int32_t lines = (GetDataCount() + perLine - 1) / perLine;
    kw::Vec2 size = content->sizeDelta();
    if (arrangement == Arrangement::Vertical)
        size.y = topOffset + static_cast<float>(lines) * cellHeight + static_cast<float>(lines - 1) * cellHeightSpace +
                 bottomOffset;
    else
        size.x = leftOffset + static_cast<float>(lines) * cellWidth + static_cast<float>(lines - 1) * cellWidthSpace +
                 rightOffset;
    content->SetSizeDelta(size);
}

int32_t InfiniteView::GetCurScrollPerLineIndex() const {
    if (!content) return 0;
    const kw::Vec2 at = content->anchoredPosition();
    if (arrangement == Arrangement::Vertical)
        return static_cast<int32_t>(std::floor(std::max(at.y, 0.f) / (cellHeight + cellHeightSpace)));
    return static_cast<int32_t>(std::floor(std::max(-at.x, 0.f) / (cellWidth + cellWidthSpace)));
}

void InfiniteView::SetItemIndex(InfiniteItem* item, int32_t i) {
    if (!item) return;
    item->index = i;
    item->transform()->SetLocalPosition(GetLocalPositionByIndex(i));
    item->gameObject()->SetName(i <= 9 ? "0" + std::to_string(i) : std::to_string(i));
    // Parking passes -1, which moves and renames the item but must not reach the callback, as
    // there is no such row.
    if (i >= 0 && onInitializeItem) onInitializeItem(item->gameObject(), i);
}

InfiniteItem* InfiniteView::TakeItem() {
    // Parked items go first, oldest first; entries whose object is gone are dropped on the way. A
    // new object is made only when the queue runs dry.
    while (!unUseItem.empty()) {
        InfiniteItem* parked = unUseItem.front().Get();
        unUseItem.pop_front();
        if (parked) return parked;
    }
    if (!goItemPrefab || !content) return nullptr;
    kw::GameObject* made = kw::Instantiate(goItemPrefab.Get(), content.Get());
    if (!made) return nullptr;
    made->SetLayer(content->gameObject()->layer());
    made->SetActive(true);
    auto* item = made->AddComponent<InfiniteItem>();
    item->warpContent = kw::Ref<InfiniteView>(this);
    return item;
}

void InfiniteView::setUpdateRectItem(int32_t line) {
    if (line < 0) return;
    curScrollPerLineIndex = line;
    const int32_t perLine = std::max(maxPerLine, 1);
    const int32_t first = line * perLine, last = (line + viewCount) * perLine - 1;
    // Runs backwards because erase shifts the later entries down. Parking comes before filling, so
    // the items freed here can serve the rows that enter below.
    for (size_t k = listItem.size(); k-- > 0;) {
        InfiniteItem* item = listItem[k].Get();
        if (item && item->index >= first && item->index <= last) continue;
        listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(k));
        if (!item) continue;
        SetItemIndex(item, -1);
        unUseItem.push_back(kw::Ref<InfiniteItem>(item));
    }
    const int32_t rows = GetDataCount();
    for (int32_t row = first; row <= last && row < rows; ++row) {
        // Rows that already have an item are left alone, so a scroll by one line calls
        // onInitializeItem just for the rows that came in.
        const bool shown = std::any_of(listItem.begin(), listItem.end(), [row](const kw::Ref<InfiniteItem>& r) {
            return r && r->index == row;
        });
        if (shown) continue;
        InfiniteItem* item = TakeItem();
        if (!item) return;
        item->warpContent = kw::Ref<InfiniteView>(this);
        SetItemIndex(item, row);
        listItem.push_back(kw::Ref<InfiniteItem>(item));
    }
}

void InfiniteView::RemoveScrollListener() {
    if (scrollRect && m_scrollListener) scrollRect->onValueChanged.RemoveListener(m_scrollListener);
    m_scrollListener = 0;
}

void InfiniteView::cleanData() {
    if (!content || content->childCount() == 0) return;
    // Walks a copy of the child list, so that destroying children cannot disturb the loop.
    for (kw::Transform* child : std::vector<kw::Transform*>(content->children()))
        kw::GameObject::Destroy(child->gameObject());
    if (dataCount != 0) {
        dataCount = 0;
        setUpdateContentSize();
    }
    RemoveScrollListener();
    listItem.clear();
    unUseItem.clear();
    setUpdateRectItem(0);
}

void InfiniteView::Init(int32_t count) {
    cleanData();
    if (!scrollRect || !content || !goItemPrefab) {
        kw::Log::Error("异常:请检测<" + gameObject()->name() +
                       ">对象上UIWarpContent对应ScrollRect、Content、GoItemPrefab 是否存在值...." +
                       NameOf(scrollRect.Get()) + " _" + NameOf(content.Get()) + "_" + NameOf(goItemPrefab.Get()));
        return;
    }
    // A negative count stops here, after the old content was cleared and before a listener is
    // added.
    if (count < 0) return;
    if (count != dataCount) {
        dataCount = count;
        setUpdateContentSize();
    }
    // This view's handler takes the place of every other listener of the scroll area.
    scrollRect->onValueChanged.RemoveAllListeners();
    kw::Ref<InfiniteView> self(this);
    m_scrollListener = scrollRect->onValueChanged.AddListener([self](kw::Vec2 v) {
        // The handler goes through a Ref and does nothing once that yields null.
        if (InfiniteView* view = self.Get()) view->OnScroll(v);
    });
    listItem.clear();
    unUseItem.clear();
    setUpdateRectItem(0);
}

void InfiniteView::OnScroll(kw::Vec2 value) {
    if (onValueChanged) onValueChanged(value);
    const int32_t line = GetCurScrollPerLineIndex();
    // Scroll events within the same line cost no item work.
    if (line != curScrollPerLineIndex) setUpdateRectItem(line);
}

void InfiniteView::SetDataCount(int32_t count) {
    if (count == dataCount) return;
    // Changes the count and the content's length; the items wait for the next setUpdateRectItem.
    dataCount = count;
    setUpdateContentSize();
}

void InfiniteView::SetCurrentPosition(int32_t index) {
    if (index < 0 || index > GetDataCount() - 1 || !content) return;
    content->SetLocalPosition({cellWidthSpace - static_cast<float>(index) * (cellWidth + cellWidthSpace), 0, 0});
}

void InfiniteView::AddItem(int32_t row) {
    const int32_t rows = GetDataCount();
    if (row < 0 || row > rows) return;
    // Taken before the count grows, since it asks whether the old last row had an item.
    const bool endInView = std::any_of(listItem.begin(), listItem.end(), [rows](const kw::Ref<InfiniteItem>& r) {
        return r && r->index >= rows - 1;
    });
    ++dataCount;
    setUpdateContentSize();
    // The first test holds when no padding rows were added by minViewCount or keepWholeLine. Then
    // the list really grows by one row: items from the new row on move up one, and the band update
    // fills the gap.
    if (dataCount - 1 >= rows && endInView) {
        for (auto& ref : listItem)
            if (InfiniteItem* item = ref.Get(); item && item->index >= row) SetItemIndex(item, item->index + 1);
        setUpdateRectItem(curScrollPerLineIndex);
        return;
    }
    // Here the items keep their places and are filled again, as the data behind each row from here
    // on has shifted by one.
    for (auto& ref : listItem)
        if (InfiniteItem* item = ref.Get(); item && item->index >= row) SetItemIndex(item, item->index);
}

void InfiniteView::DelItem(int32_t row) {
    const int32_t rows = GetDataCount();
    if (row < 0 || row >= rows) return;
    const size_t itemsBefore = listItem.size();
    --dataCount;
    setUpdateContentSize();
    const int32_t newRows = GetDataCount();
    for (size_t k = listItem.size(); k-- > 0;) {
        InfiniteItem* item = listItem[k].Get();
        if (!item) {
            listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        // With keepWholeLine a whole line can vanish: at 3 per line, going from 4 entries to 3
        // drops the rows from 6 to 3, so items 4 and 5 leave and item 3 becomes 2.
        if (item->index == row || item->index > newRows) {
            listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(k));
            // If some rows had no item, the freed one is parked for reuse; if every row had one,
            // it is destroyed.
            if (static_cast<int32_t>(itemsBefore) < rows) {
                SetItemIndex(item, -1);
                unUseItem.push_back(kw::Ref<InfiniteItem>(item));
            } else {
                kw::GameObject::Destroy(item->gameObject());
            }
            continue;
        }
        // Items before the removed row keep their index but are filled again too.
        SetItemIndex(item, item->index > row ? item->index - 1 : item->index);
    }
    // Gives items to band rows left empty by the removal, such as the one that moved in at the
    // end.
    setUpdateRectItem(curScrollPerLineIndex);
}

void InfiniteView::OnDestroy() {
    // Must come before scrollRect is cleared, because removing the listener needs it.
    RemoveScrollListener();
    onInitializeItem = nullptr;
    onValueChanged = nullptr;
    scrollRect = {};
    content = {};
    goItemPrefab = {};
    listItem.clear();
    unUseItem.clear();
}

}  // namespace kindwater
