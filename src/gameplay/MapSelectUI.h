#pragma once
#include <functional>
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

    // The main window's map change; the main window sets it when it comes up.
    static inline std::function<void(const std::string& mapId)> ChangeMap;

    void Awake() override;
    void OnOpen() override;

    void ChooseMap(const std::string& mapId);

private:
    int m_bgListener = 0;
    std::vector<std::pair<kw::Ref<kw::Button>, int>> m_slotListeners;
};

}  // namespace kindwater
