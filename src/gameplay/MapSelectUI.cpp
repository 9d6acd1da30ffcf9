/*
 * Fills the window's ready-made slots from the map table at each opening and ties each button to
 * its map's id. A press goes through ChooseMap to MainUI's ChangeMap and closes the window. The
 * background button is bound once in Awake, the slot buttons anew in every OnOpen.
 */
#include "src/gameplay/MapSelectUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "src/audio/AudioManager.h"
#include "src/config/ConfigManager.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/MainUI.h"
#include "src/res/AtlasManager.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

namespace {
void Click() {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
}
}  // namespace

void MapSelectUI::Awake() {
    UIBase::Awake();
    if (!BgBtn || m_bgListener) return;
    kw::Ref<MapSelectUI> self(this);
    m_bgListener = BgBtn->onClick.AddListener([self] {
        Click();
        if (MapSelectUI* ui = self.Get()) ui->Close();
    });
}

void MapSelectUI::OnOpen() {
    // A window reopened from the cache keeps its slots: drop the old listeners first.
    for (auto& [button, id] : m_slotListeners)
        if (button) button->onClick.RemoveListener(id);
    m_slotListeners.clear();

    const auto& maps = ConfigManager::GetConfigList<MapCfg>();
    // With 8 slots and 10 maps, the last two are logged and cannot be chosen here. Slots beyond
    // the last map are left untouched.
    if (maps.size() > Slots.size())
        kw::Log::Error("地图选择界面只有", Slots.size(), "个位置，地图有", maps.size(), "张");
    kw::Ref<MapSelectUI> self(this);
    for (size_t i = 0; i < maps.size() && i < Slots.size(); ++i) {
        MapPosSlot* slot = Slots[i].Get();
        if (!slot) continue;
        const MapCfg* map = maps[i];
        if (slot->Icon) {
            if (kw::Sprite* sprite = AtlasManager::GetSprite(map->Icon)) slot->Icon->SetSprite(sprite);
        }
        if (slot->Title) slot->Title->SetText(kw::Localization::Translate(map->Name));
        if (kw::Button* button = slot->Btn.Get()) {
            const std::string id = map->ID;
            const int listener = button->onClick.AddListener([self, id] {
                Click();
                if (MapSelectUI* ui = self.Get()) ui->ChooseMap(id);
            });
            // The id is kept with its button so the next OnOpen can remove exactly this listener;
            // otherwise presses would pile up.
            m_slotListeners.emplace_back(kw::Ref<kw::Button>(button), listener);
        }
    }
}

// The window closes even when there is no main window to switch.
void MapSelectUI::ChooseMap(const std::string& mapId) {
    if (MainUI* main = UIManager::GetUI<MainUI>()) main->ChangeMap(mapId);
    else kw::Log::Warning("没有主界面，无法切换地图 ", mapId);
    Close();
}

}  // namespace kindwater
