#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace kindwater {

class InfiniteItem;

// A long list in a scroll area with only as many item objects as the band of lines around the
// view needs: items that leave the band are parked and reused for rows that come in, and
// onInitializeItem fills an item for its row.
class InfiniteView : public kw::Component {
public:
    enum class Arrangement : uint8_t { Horizontal = 0, Vertical = 1 };

    std::function<void(kw::GameObject*, int32_t)> onInitializeItem;
    std::function<void(kw::Vec2)> onValueChanged;
    Arrangement arrangement = Arrangement::Horizontal;
    int32_t maxPerLine = 1;
    float cellWidth = 200, cellHeight = 200;
    float cellWidthSpace = 0, cellHeightSpace = 0;
    int32_t viewCount = 5;
    int32_t minViewCount = 0;
    bool keepWholeLine = false;
    float leftOffset = 0, rightOffset = 0, topOffset = 0, bottomOffset = 0;
    kw::Ref<kw::ScrollRect> scrollRect;
    kw::Ref<kw::RectTransform> content;
    kw::Ref<kw::GameObject> goItemPrefab;

    int32_t dataCount = 0;
    int32_t curScrollPerLineIndex = -1;
    std::vector<kw::Ref<InfiniteItem>> listItem;
    std::deque<kw::Ref<InfiniteItem>> unUseItem;

    void Init(int32_t count);
    void SetDataCount(int32_t count);
    void RefreshItemInView(int32_t count) { SetDataCount(count); }
    void SetCurrentPosition(int32_t index);
    void AddItem(int32_t row);
    void DelItem(int32_t row);

    // max(dataCount, minViewCount), raised to whole lines with keepWholeLine.
    int32_t GetDataCount() const;
    // The local position of row i's item.
    kw::Vec3 GetLocalPositionByIndex(int32_t i) const;
    // The first line in view for the content's current place.
    int32_t GetCurScrollPerLineIndex() const;
    // Parks items outside the band from line L and fills the band's rows.
    void setUpdateRectItem(int32_t line);
    // Stores i on the item, places and names it, and fills it for i >= 0.
    void SetItemIndex(InfiniteItem* item, int32_t i);

    void OnDestroy() override;

private:
    void cleanData();
    void setUpdateContentSize();
    void OnScroll(kw::Vec2 value);
    void RemoveScrollListener();
    InfiniteItem* TakeItem();
    int m_scrollListener = 0;
};

}  // namespace kindwater
