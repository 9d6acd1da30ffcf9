#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "src/gameplay/MapPosSlot.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// Lists every map, one slot per table row in order, and switches the main window to the one
// pressed.
class MapSelectUI : public UIBase {
public:
    kw::Ref<kw::Button> BgBtn;
    std::vector<kw::Ref<MapPosSlot>> Slots;

    void Awake() override;
    kw::Button* BackgroundButton() override { return BgBtn.Get(); }
    void OnOpen() override;

    // Shows the map on the main window (ChangeMap) and closes this window.
    void ChooseMap(const std::string& mapId);

private:
    int m_bgListener = 0;
    std::vector<std::pair<kw::Ref<kw::Button>, int>> m_slotListeners;
};

}  // namespace kindwater
