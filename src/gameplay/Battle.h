#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "src/config/LevelCfg.h"
#include "src/gameplay/AbsenceReport.h"
#include "src/core/HeldItems.h"
#include "src/core/SingleMono.h"
#include "src/gameplay/Buff.h"
#include "src/save/BuffOrderSource.h"

namespace kindwater {

// The idle economy: the title from the merits total, the power credited for the time away,
// and once a second a tick that grows power, counts buffs down and saves the account.
class Battle : public SingleMono<Battle>, public HeldItems, public BuffOrderSource {
public:
    static constexpr int32_t ResType_power = 1;
    static constexpr int32_t ResType_merits = 2;
    static constexpr const char* BaseTitle = "凡人";

    const LevelCfg* CurrentMerit = nullptr;
    // Empty at the end of the chain the player is on.
    const LevelCfg* NextMerit = nullptr;
    // Live buffs in the order they were gained; shared so a window showing one may outlive it.
    std::vector<std::shared_ptr<Buff>> Buffs;
    float cacheTime = 0;
    const LevelCfg* CacheMerit = nullptr;
    bool init = false;

    void Awake() override { SetInstance(this); }
    void Update() override;

    // Once per start of the game: title, offline credit, the tick, then the scene "Main".
    void StartBattle();
    void UpdateLevel();
    // The title a merits total holds, and the next one on its side of zero (empty at the end
    // of that chain); null when the table has no base title.
    static const LevelCfg* TitleFor(int64_t merits, const LevelCfg** next = nullptr);
    kw::Routine LoadMain();
    void LoadMainOver() {}

    // The stack the main window's pointer holds: written back by every save, and put back into
    // the bag when the game closes.
    bool HoldsItems() const override;
    void PutBackInto(RpcData::Account& account) const override;
    std::string Describe() const override;
    int64_t CreaturesHeld() const override;
    void PutBackHeld();
    // The live buffs in gained order, so that a restart compounds them as before.
    void AppendBuffOrder(std::vector<std::string>& ids) const override;

    // A frame gap longer than this (the machine slept, the process was stopped) is credited as
    // an absence rather than as one tick.
    static constexpr int64_t kFrameGapMs = 5000;

    // Credits power for seconds away at the title's rate up to its cap; what it brought.
    AbsenceReport CreditAbsence(int64_t seconds);
    // Shows an absence worth reporting once the main window is open; until then it waits.
    void ReportAbsence(const AbsenceReport& absence);

    // One tick, as the frame loop runs it once a second has gathered.
    void Tick();
    bool Started() const { return init; }

private:
    void CapPower();
    void ShowPendingAbsence();
    // The wall clock at the last frame, to tell a frame gap.
    int64_t m_lastFrameMs = 0;
    // An absence reported before the main window opened.
    AbsenceReport m_pendingAbsence;
};

}  // namespace kindwater
