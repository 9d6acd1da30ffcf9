#pragma once
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/UIBase.h"
#include "src/ui/widgets/InfiniteView.h"

namespace kw {
class Registry;
}

namespace kindwater {

class ItemCfg;

// The creature book: one entry per creature of the tables, in table order. A creature the
// player has owned shows its picture, name, kind, description and its merit at every map it
// has seen ("?" where the map is still unseen); one never owned is a dark silhouette with "?".
class CreatureBookUI : public UIBase {
public:
    static void Register(kw::Registry& registry);

    kw::Ref<InfiniteView> List;
    kw::Ref<kw::Text> Count;
    kw::Ref<kw::Button> CloseBtn;

    // The tint of a creature not yet owned: its picture drawn as a shadow.
    static constexpr const char* SilhouetteColor = "2B2118";
    static constexpr const char* Unknown = "?";
    static constexpr int MapsPerLine = 3;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    kw::Button* BackgroundButton() override { return CloseBtn.Get(); }

    // Lists every creature again from the tables and the live account.
    void Show();
    // Fills one entry (an item of the list) for the creature at this row of the table.
    void ShowEntry(kw::GameObject* entry, int32_t row);
    // The merit line of a creature: each map by name with its value, or "?" where unknown.
    static std::string MeritLine(const ItemCfg& item, bool owned);

private:
    // The book's picture is the large one when the large creature atlas exists.
    std::string PicturePath(const ItemCfg& item);
    int m_languageListener = 0;
    int8_t m_large = -1;  // unknown until the first entry asks
};

}  // namespace kindwater
