/*
 * Keeps Battle's list of live buffs and their slots on screen in step, and works out what those
 * buffs do to a merit. AddBuff is the way in for new and restored buffs alike; a buff and its slot
 * point at each other, so times can be pushed without a search. Expire undoes only the display
 * side.
 */
#include "src/gameplay/BuffSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/save/AccountDataExtend.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/BuffInfoUI.h"
#include "src/gameplay/BuffSlot.h"
#include "src/ui/framework/CommonGroup.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {
namespace {

constexpr int32_t BuffType_none = 0;
constexpr int32_t BuffType_spicies = 1;
constexpr int32_t BuffType_map = 2;

// (v / 100 + 1) x merit in single precision, halves to the even neighbour; a product beyond the
// 32-bit range stops at its edge instead of wrapping.
int32_t Scale(int32_t merit, float value) {
    // With value 50, a merit of 5 gives 7.5 and becomes 8, while 3 gives 4.5 and becomes 4.
    const float scaled = std::nearbyint((value / 100.0f + 1.0f) * static_cast<float>(merit));
    if (std::isnan(scaled)) return merit;
    // The largest int32_t has no exact float, so the test is against 2^31 itself; whatever stays
    // below it fits the cast.
    if (scaled >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (scaled <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(scaled);
}

// The smallest int32_t has no positive counterpart and std::abs on it is undefined, so it maps to
// the largest value.
int32_t Abs(int32_t merit) {
    return merit == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(merit);
}

void AddSlot(CommonGroup* group, const std::shared_ptr<Buff>& buff) {
    // Without a group the buff still lives and counts; FreshBuff can give it a slot later.
    if (!group) return;
    BuffSlot* slot = group->AddSlot<BuffSlot>();
    if (!slot) {
        kw::Log::Error("Buff slot could not be made for ", buff->Id);
        return;
    }
    buff->Slot = slot;
    slot->SetUp(buff);
}

}  // namespace

std::shared_ptr<Buff> BuffSystem::AddBuff(Battle& battle, CommonGroup* group, const std::string& id) {
    const BuffCfg* cfg = ConfigManager::GetConfigByID<BuffCfg>(id);
    if (!cfg) {
        kw::Log::Error("BuffCfg has no row ", id, "; the buff is not granted");
        return nullptr;
    }
    if (auto live = FindBuff(battle, id)) {
        // Its slot keeps the old time until the next tick rewrites it.
        live->Time = cfg->Time;
        return live;
    }
    auto buff = std::make_shared<Buff>();
    buff->Id = id;
    buff->Time = cfg->Time;
    AddSlot(group, buff);
    battle.Buffs.push_back(buff);
    return buff;
}

std::shared_ptr<Buff> BuffSystem::FindBuff(const Battle& battle, const std::string& id) {
    for (const auto& buff : battle.Buffs)
        if (buff && buff->Id == id) return buff;
    return nullptr;
}

void BuffSystem::FreshBuff(Battle& battle, CommonGroup& group) {
    // AddSlot points each buff at its new slot, which replaces the link to the one cleared here.
    group.Clear();
    for (const auto& buff : battle.Buffs)
        if (buff) AddSlot(&group, buff);
}

void BuffSystem::RestoreBuffs(Battle& battle, CommonGroup* group, RpcData::Account& account) {
    // In the order they were gained, as the save lists them: buffs compound in that order.
    for (const auto& [id, seconds] : AccountDataExtend::BuffsInGainedOrder(account)) {
        if (!ConfigManager::GetConfigByID<BuffCfg>(id)) {
            // A table change took the row away: with no duration or name the buff cannot be shown.
            kw::Log::Warning("Saved buff ", id, " has no BuffCfg row; it is dropped");
            account.mutable_buffs()->erase(id);
            continue;
        }
        std::shared_ptr<Buff> buff = AddBuff(battle, group, id);
        if (!buff) continue;
        // AddBuff starts at the full duration, so the saved seconds go in afterwards and the slot
        // is redrawn at once.
        buff->Time = seconds;
        if (BuffSlot* slot = buff->Slot.Get()) slot->ShowTime(seconds);
    }
}

int32_t BuffSystem::ApplyBuffs(int32_t merit, const std::string& species, const std::string& mapId,
                               const std::vector<std::shared_ptr<Buff>>& buffs) {
    // Every step rounds, so order matters: a merit of 3 under +50 then -50 goes 4, 2, but under
    // -50 then +50 it goes 2, 3.
    for (const auto& buff : buffs) {
        if (!buff) continue;
        const BuffCfg* b = ConfigManager::GetConfigByID<BuffCfg>(buff->Id);
        if (!b) continue;
        if (b->Type == BuffType_none) {
            merit = Scale(merit, b->Value);
            continue;
        }
        const bool applies = (b->Type == BuffType_spicies && species == b->Target) ||
                             (b->Type == BuffType_map && mapId == b->Target);
        if (!applies) continue;
        // On a matching species or map, 1 and -1 set the sign and are not percentages: 1 turns -30
        // into 30, and -1 turns 30 into -30.
        if (b->Value == 1.0f)
            merit = Abs(merit);
        else if (b->Value == -1.0f)
            merit = -Abs(merit);
        else
            merit = Scale(merit, b->Value);
    }
    return merit;
}

void BuffSystem::ShowTime(Buff& buff) {
    if (BuffSlot* slot = buff.Slot.Get()) slot->ShowTime(buff.Time);
    if (BuffInfoUI* info = UIManager::GetUI<BuffInfoUI>(); info && info->Shows(buff)) info->ShowTime(buff.Time);
}

void BuffSystem::Expire(Buff& buff, CommonGroup* group) {
    if (BuffSlot* slot = buff.Slot.Get(); slot && group) group->RemoveSlot(slot->gameObject());
    // The group may hand the slot to another buff, so the link is cut. The buff stays in
    // battle.Buffs; taking it out is left to the caller.
    buff.Slot = nullptr;
    if (BuffInfoUI* info = UIManager::GetUI<BuffInfoUI>(); info && info->Shows(buff)) info->Close();
}

}  // namespace kindwater
