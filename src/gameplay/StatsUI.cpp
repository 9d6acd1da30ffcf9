/*
 * Shows the account's statistics as three blocks of text: a summary, releases by species, and
 * releases by map with chests bought. Show rebuilds all of them from the live account on opening
 * and after a language change, so no text is cached. Line fills single values into translated
 * terms, and Counts lists one row per config entry.
 */
#include "src/gameplay/StatsUI.h"

#include <cstdio>

#include "engine/i18n/Localization.h"
#include "src/audio/AudioManager.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/LevelCfg.h"
#include "src/config/MapCfg.h"
#include "src/config/SpeciesCfg.h"
#include "src/core/GameBase.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {

std::string Tr(const std::string& term) { return kw::Localization::Translate(term); }

// Only the first {0} is filled; a term without it is shown as it is and the value is left out.
std::string Line(const std::string& term, const std::string& value) {
    std::string text = Tr(term);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// Rows of a per-id count in table order; every row shown, zeros too, so the list does not jump.
template <class Row, class Map, class Name>
std::string Counts(const std::string& heading, const Map& counts, Name name) {
    std::string text = "<color=#2F6B55>" + Tr(heading) + "</color>";
    // Driven by the config table, not by the counts: an id missing from the counts shows 0, and a
    // counted id no longer in the table is not listed.
    for (const Row* row : ConfigManager::GetConfigList<Row>()) {
        auto it = counts.find(row->ID);
        const int64_t n = it == counts.end() ? 0 : it->second;
        text += "\n" + name(*row) + "  " + MathG::NumToStringBig(n);
    }
    return text;
}

}  // namespace

void StatsUI::Awake() {
    UIBase::Awake();
    // The callbacks look the window up through the Ref, so one that fires after it is destroyed
    // does nothing.
    kw::Ref<StatsUI> self(this);
    if (CloseBtn) CloseBtn->onClick.AddListener([self] {
        if (StatsUI* ui = self.Get()) ui->Close();
    });
    m_languageListener = kw::Localization::AddChangeListener([self] {
        if (StatsUI* ui = self.Get()) ui->Show();
    });
}

void StatsUI::OnOpen() {
    UIBase::OnOpen();
    Show();
}

void StatsUI::OnClose() {
    // From here on a language change no longer calls Show on this window.
    kw::Localization::RemoveChangeListener(m_languageListener);
    m_languageListener = 0;
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
    UIBase::OnClose();
}

void StatsUI::Show() {
    GameBase* root = GameBase::Instance();
    // Without an account the texts stay as they are.
    if (!root || !root->Account) return;
    const RpcData::Account& a = *root->Account;
    const LevelCfg* best = a.besttitle().empty() ? nullptr : ConfigManager::GetConfigByID<LevelCfg>(a.besttitle());
    // Stays "?" while the stored date is 0, which Statistics uses for a first play not yet
    // recorded.
    std::string first = "?";
    if (a.firstplaydate() != 0) {
        const kw::DateTime d = MathG::ConvertLongToDateTime(a.firstplaydate());
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
        first = buf;
    }
    const int64_t played = a.secondsplayed();
    // Seconds are stored in 64 bits but formatted from 32, so they are capped first: 3,000,000,000
    // becomes 2,147,483,647 instead of wrapping to a negative time.
    std::string time = MathG::ToTimeString(static_cast<int32_t>(played > INT32_MAX ? INT32_MAX : played));
    // The formatter may return an empty text, which would leave the line without a value.
    if (time.empty()) time = "0";
    if (Summary)
        Summary->SetText(Line("Stats.Released", MathG::NumToStringBig(a.released())) + "\n" +
                         Line("Stats.MeritEarned", MathG::NumToStringBig(a.meritearned())) + "\n" +
                         Line("Stats.MeritLost", MathG::NumToStringBig(a.meritlost())) + "\n" +
                         Line("Stats.Adverts", MathG::NumToStringBig(a.advertswatched())) + "\n" +
                         Line("Stats.TimePlayed", time) + "\n" +
                         Line("Stats.BestTitle", best ? Tr(best->Name) : "?") + "\n" +
                         Line("Stats.FirstPlayed", first));
    if (Species)
        Species->SetText(Counts<SpeciesCfg>("Stats.BySpecies", a.releasedbyspecies(),
                                            [](const SpeciesCfg& s) { return Tr(s.Name); }));
    if (Places)
        Places->SetText(Counts<MapCfg>("Stats.ByMap", a.releasedbymap(), [](const MapCfg& m) { return Tr(m.Name); }) +
                        "\n\n" +
                        Counts<ChestCfg>("Stats.Chests", a.chestsbought(),
                                         [](const ChestCfg& c) { return Tr("Chest." + c.ID); }));
}

}  // namespace kindwater
