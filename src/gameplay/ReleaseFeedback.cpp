/*
 * Turns the outcome of a release or a newly reached title into a translated banner text and a log
 * line. HarmReason recomputes the merit with the same buffs and picks one cause; ExplainHarm shows
 * it and stays silent when the text is empty. Titles take the shorter path from TitleText to the
 * banner, with a sound.
 */
#include "src/gameplay/ReleaseFeedback.h"

#include "dunmoor/friend.pb.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "src/audio/AudioManager.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/SpeciesCfg.h"
#include "src/gameplay/BuffSystem.h"
#include "src/gameplay/BannerUI.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {

// Fills the first occurrence of each mark and skips a mark the text lacks: "{0} at {1}" with
// "Carp" and "Lake" gives "Carp at Lake". A mark without a value is removed.
std::string Fill(std::string text, const std::string& a, const std::string& b = "", const std::string& c = "") {
    const std::string marks[] = {"{0}", "{1}", "{2}"};
    const std::string values[] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        if (auto at = text.find(marks[i]); at != std::string::npos) text.replace(at, 3, values[i]);
    return text;
}

std::string Tr(const std::string& term) { return kw::Localization::Translate(term); }

void Notice(const std::string& text, bool good) { BannerUI::Show(text, good); }

}  // namespace

std::string ReleaseFeedback::HarmReason(const ItemCfg& item, const MapCfg& map,
                                        const std::vector<std::shared_ptr<Buff>>& buffs) {
    const auto index = static_cast<size_t>(map.Index);
    // A map index outside the item's merit list counts as 0; a negative one becomes a huge size_t
    // and fails the same test. With Merit {5, -3}, index 1 gives -3 and index 7 gives 0.
    const int32_t base = index < item.Merit.size() ? item.Merit[index] : 0;
    if (BuffSystem::ApplyBuffs(base, item.Species, map.ID, buffs) >= 0) return "";
    // The last buff that forced the sign decides it, as it does in the sum.
    const BuffCfg* forcing = nullptr;
    for (const auto& buff : buffs) {
        const BuffCfg* b = buff ? ConfigManager::GetConfigByID<BuffCfg>(buff->Id) : nullptr;
        // Only values of exactly 1 or -1 force a sign; other buffs are passed over here.
        if (!b || (b->Value != 1.0f && b->Value != -1.0f)) continue;
        const bool applies = (b->Type == RpcData::BuffType_spicies && item.Species == b->Target) ||
                             (b->Type == RpcData::BuffType_map && map.ID == b->Target);
        if (applies) forcing = b;
    }
    // With -1 followed by 1, both applying, the last one is positive, so no buff is blamed and the
    // search moves on to the place.
    if (forcing && forcing->Value == -1.0f) return Fill(Tr("Release.Harm.Buff"), Tr(forcing->Name), Tr(item.Name));
    const SpeciesCfg* species = ConfigManager::GetConfigByID<SpeciesCfg>(item.Species);
    const std::string kind = species ? Tr(species->Name) : Tr(item.Name);
    if (base < 0) return Fill(Tr("Release.Harm.Map"), kind, Tr(map.Name));
    // A good release turned by a general omen.
    return Fill(Tr("Release.Harm.Omen"), Tr(item.Name));
}

void ReleaseFeedback::ExplainHarm(const ItemCfg& item, const MapCfg& map, const std::vector<std::shared_ptr<Buff>>& buffs) {
    const std::string reason = HarmReason(item, map, buffs);
    // An empty reason means no harm was done.
    if (reason.empty()) return;
    kw::Log::Info("Harmful release of ", item.ID, " at ", map.ID, ": ", reason);
    Notice(reason, false);
}

std::string ReleaseFeedback::TitleText(const LevelCfg& title) {
    return Fill(Tr("Title.Reached"), Tr(title.Name), MathG::NumToStringBig(title.Power), MathG::NumToStringBig(title.Max));
}

void ReleaseFeedback::TitleReached(const LevelCfg& title) {
    kw::Log::Info("Title reached: ", title.ID);
    Notice(TitleText(title), true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/title", 0.5f);
}

}  // namespace kindwater
