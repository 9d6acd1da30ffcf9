/*
 * Adds play events to running totals inside the live account, so the counts belong to that account
 * and a new one starts its own. Without an account the events are dropped. Callers report each
 * event once, as nothing here detects repeats.
 */
#include "src/gameplay/Statistics.h"

#include "engine/core/Clock.h"
#include "src/core/GameBase.h"
#include "src/config/ConfigManager.h"
#include "src/gameplay/Battle.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {

RpcData::Account* Live() {
    GameBase* root = GameBase::Instance();
    return root ? root->Account.get() : nullptr;
}

}  // namespace

void Statistics::OnRelease(const std::string& species, const std::string& mapId, int32_t count) {
    RpcData::Account* a = Live();
    if (!a || count <= 0) return;
    // The total and both breakdowns grow by the same count; a species or map seen for the first
    // time starts from 0.
    a->set_released(a->released() + count);
    (*a->mutable_releasedbyspecies())[species] += count;
    (*a->mutable_releasedbymap())[mapId] += count;
}

void Statistics::OnMerit(int64_t merit) {
    RpcData::Account* a = Live();
    if (!a) return;
    if (merit > 0) a->set_meritearned(a->meritearned() + merit);
    // Losses are kept as a positive sum: merit of -5 adds 5.
    if (merit < 0) a->set_meritlost(a->meritlost() - merit);
}

void Statistics::OnChest(const std::string& chestId) {
    if (RpcData::Account* a = Live()) (*a->mutable_chestsbought())[chestId] += 1;
}

void Statistics::OnAdvert() {
    if (RpcData::Account* a = Live()) a->set_advertswatched(a->advertswatched() + 1);
}

void Statistics::OnTick() {
    RpcData::Account* a = Live();
    if (!a) return;
    // Each call counts as one second, so the tick must come once a second.
    a->set_secondsplayed(a->secondsplayed() + 1);
    if (a->firstplaydate() == 0) a->set_firstplaydate(MathG::ConvertDateTimeToLong(kw::Clock::Now()));
    Battle* battle = Battle::Instance();
    const LevelCfg* title = battle ? battle->CurrentMerit : nullptr;
    if (!title || title->Merits < 0) return;
    const LevelCfg* best = a->besttitle().empty() ? nullptr : ConfigManager::GetConfigByID<LevelCfg>(a->besttitle());
    // The best title only rises in Level, so losing merit later does not lower it. A stored id no
    // longer in the table is replaced.
    if (!best || title->Level > best->Level) a->set_besttitle(title->ID);
}

}  // namespace kindwater
