/*
 * Writes a chest button's price and, while the chest is locked, the name of the title that opens
 * it. Show draws both, and ShowPrice alone is enough when only the player's power has changed.
 */
#include "src/gameplay/ChestLook.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "src/config/ConfigManager.h"
#include "src/util/MathG.h"

namespace kindwater {

void ChestLook::Show(BaseSlot& slot, const ChestCfg& chest, bool locked, int64_t power) {
    ShowPrice(slot, chest, power);
    kw::Transform* label = slot.transform()->Find("Lock/LockTitle");
    kw::Text* text = label ? label->GetComponent<kw::Text>() : nullptr;
    if (!text || !locked) return;
    const LevelCfg* title = OpeningTitle(chest);
    std::string line = kw::Localization::Translate("Chest.OpensAt");
    const std::string name = title ? kw::Localization::Translate(title->Name) : "?";
    if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, name);
    text->SetText(line);
}

void ChestLook::ShowPrice(BaseSlot& slot, const ChestCfg& chest, int64_t power) {
    kw::Text* value = slot.Value.Get();
    if (!value) return;
    value->SetText(MathG::NumToStringBig(chest.Power));
    kw::Color color;
    // Power equal to the price counts as affordable.
    kw::Color::FromHex(power >= chest.Power ? kAffordColor : kDearColor, color);
    value->color = color;
}

const LevelCfg* ChestLook::OpeningTitle(const ChestCfg& chest) {
    const LevelCfg* best = nullptr;
    for (const LevelCfg* row : ConfigManager::GetConfigList<LevelCfg>()) {
        // Rows with negative merits belong to the downward chain and are passed over. For a chest
        // of level 3 and titles of levels 2, 4 and 6, the one of level 4 is found, whatever the
        // table's order.
        if (row->Merits < 0 || row->Level < chest.Level) continue;
        if (!best || row->Level < best->Level) best = row;
    }
    return best;
}

}  // namespace kindwater
