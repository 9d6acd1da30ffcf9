#include "src/gameplay/Battle.h"

#include <algorithm>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/config/ConfigManager.h"
#include "src/core/GameBase.h"
#include "src/core/LoadManager.h"
#include "src/gameplay/BuffSystem.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/Moments.h"
#include "src/gameplay/Statistics.h"
#include "src/gameplay/WelcomeBackUI.h"
#include "src/platform/login/LoginHolder.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {

// A save time from a damaged or hand-edited file must not overflow the credit into nonsense.
int64_t Saturate(bool overflowed, int64_t value, bool towardsMax) {
    if (!overflowed) return value;
    return towardsMax ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SubSat(int64_t a, int64_t b) {
    int64_t r;
    const bool o = __builtin_sub_overflow(a, b, &r);
    return Saturate(o, r, b < 0);
}

int64_t MulSat(int64_t a, int64_t b) {
    int64_t r;
    const bool o = __builtin_mul_overflow(a, b, &r);
    return Saturate(o, r, (a < 0) == (b < 0));
}

int64_t AddSat(int64_t a, int64_t b) {
    int64_t r;
    const bool o = __builtin_add_overflow(a, b, &r);
    return Saturate(o, r, b > 0);
}

int64_t NowMs() { return MathG::ConvertDateTimeToLong(kw::Clock::Now()); }

}  // namespace

void Battle::Update() {
    if (!init) return;
    const int64_t now = NowMs();
    if (const int64_t gap = SubSat(now, m_lastFrameMs); gap > kFrameGapMs) {
        kw::Log::Info("Frame gap of ", gap / 1000, " s credited as time away");
        ReportAbsence(CreditAbsence(gap / 1000));
    }
    m_lastFrameMs = now;
    cacheTime += kw::Time::deltaTime();
    if (cacheTime < 1.0f) return;
    // A backlog is worked off one tick per frame.
    cacheTime -= 1.0f;
    Tick();
}

const LevelCfg* Battle::TitleFor(int64_t m, const LevelCfg** nextOut) {
    const LevelCfg* current = ConfigManager::GetConfigByID<LevelCfg>(BaseTitle);
    const LevelCfg* next = nullptr;
    if (nextOut) *nextOut = nullptr;
    if (!current) return nullptr;
    for (const LevelCfg* row : ConfigManager::GetConfigList<LevelCfg>()) {
        const bool up = row->Merits >= 0;
        if (up != (m >= 0)) continue;  // each side of zero walks its own chain
        const bool ahead = up ? m < row->Merits : row->Merits < m;
        if (ahead) {
            // Upward the first row in table order wins; downward the one closest to zero.
            if (!next || (!up && row->Merits > next->Merits)) next = row;
        } else if (row->Level > current->Level) {
            current = row;
        }
    }
    if (nextOut) *nextOut = next;
    return current;
}

void Battle::UpdateLevel() {
    GameBase* root = GameBase::Instance();
    const int64_t m = root ? root->GetRes(ResType_merits) : 0;

    CurrentMerit = TitleFor(m, &NextMerit);
    if (!CurrentMerit) {
        kw::Log::Error("LevelCfg has no base title row \"", BaseTitle, "\"; the title cannot be decided");
        return;
    }
    if (!CacheMerit) CacheMerit = CurrentMerit;
    if (init) Moments::Title(CurrentMerit->ID);
}

void Battle::StartBattle() {
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) {
        kw::Log::Error("StartBattle before start-up made the account; the game is not started");
        return;
    }
    UpdateLevel();
    if (!CurrentMerit) return;

    const int64_t now = NowMs();
    const int64_t elapsed = SubSat(now, root->Account->savetime()) / 1000;
    kw::Log::Info("累计时间", elapsed);
    // One report per start: a start that follows another replaces what it had waiting.
    m_pendingAbsence = {};
    ReportAbsence(CreditAbsence(elapsed));
    m_lastFrameMs = now;

    init = true;
    Moments::Reset();
    Moments::Title(CurrentMerit ? CurrentMerit->ID : BaseTitle);
    LoadManager::Instance()->LoadScene("Main", [this] { return LoadMain(); }, [this] { LoadMainOver(); });
}

AbsenceReport Battle::CreditAbsence(int64_t elapsed) {
    AbsenceReport report;
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account || !CurrentMerit) return report;
    const int64_t before = root->GetRes(ResType_power);
    // A save time in the future (the clock was set back) credits nothing rather than taking
    // power away.
    if (elapsed > 0) {
        auto& res = *root->Account->mutable_resources();
        res[ResType_power] = AddSat(before, MulSat(CurrentMerit->Power, elapsed));
        report.seconds = elapsed;
        const int64_t room = CurrentMerit->Max - before;
        if (room <= 0) report.filledAfter = 0;
        else if (CurrentMerit->Power > 0 && room <= MulSat(CurrentMerit->Power, elapsed))
            report.filledAfter = (room + CurrentMerit->Power - 1) / CurrentMerit->Power;
    }
    CapPower();
    report.gained = std::max<int64_t>(0, SubSat(root->GetRes(ResType_power), before));
    return report;
}

void Battle::ReportAbsence(const AbsenceReport& absence) {
    if (absence.seconds <= 0) return;
    // The tutorial lies over every window, so a report under it could never be closed; and a
    // player who has not yet let anything go has nothing to be welcomed back to.
    if (GameBase* root = GameBase::Instance(); root && root->Account && root->Account->first()) return;
    // A report on screen takes in every later absence, short or long: one window per return.
    if (UIManager::CheckUI<WelcomeBackUI>()) {
        WelcomeBackUI::Report(absence);
        return;
    }
    if (!absence.Worth()) return;
    if (UIManager::CheckUI<MainUI>()) WelcomeBackUI::Report(absence);
    else m_pendingAbsence.Merge(absence);
}

void Battle::ShowPendingAbsence() {
    const AbsenceReport pending = m_pendingAbsence;
    m_pendingAbsence = {};
    ReportAbsence(pending);
}

kw::Routine Battle::LoadMain() {
    UIManager::OpenUI<MainUI>();
    ShowPendingAbsence();
    co_await kw::NextFrame();
}

bool Battle::HoldsItems() const {
    const MainUI* main = UIManager::GetUI<MainUI>();
    return main && main->GetBag().HeldCount() > 0;
}

void Battle::PutBackInto(RpcData::Account& account) const {
    if (const MainUI* main = UIManager::GetUI<MainUI>()) main->GetBag().PutBackInto(account);
}

std::string Battle::Describe() const {
    const int64_t held = CreaturesHeld();
    return held > 0 ? std::to_string(held) + " held creatures" : std::string();
}

int64_t Battle::CreaturesHeld() const {
    const MainUI* main = UIManager::GetUI<MainUI>();
    return main ? main->GetBag().HeldCount() : 0;
}

void Battle::AppendBuffOrder(std::vector<std::string>& ids) const {
    for (const auto& buff : Buffs)
        if (buff) ids.push_back(buff->Id);
}

void Battle::PutBackHeld() {
    if (MainUI* main = UIManager::GetUI<MainUI>()) main->GetBag().PutBackHeld();
}

void Battle::CapPower() {
    GameBase* root = GameBase::Instance();
    if (!root || !CurrentMerit) return;
    if (root->GetRes(ResType_power) > CurrentMerit->Max)
        (*root->Account->mutable_resources())[ResType_power] = CurrentMerit->Max;
}

void Battle::Tick() {
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) return;
    Moments::Second();
    RpcData::Account& account = *root->Account;
    MainUI* main = UIManager::GetUI<MainUI>();

    for (size_t i = 0; i < Buffs.size();) {
        // Held while the window reacts, which may touch the list itself.
        std::shared_ptr<Buff> buff = Buffs[i];
        buff->Time -= 1;
        if (buff->Time < 1) {
            if (main) main->ExpireBuff(*buff);
            else BuffSystem::Expire(*buff, nullptr);
            account.mutable_buffs()->erase(buff->Id);
            // The next buff takes this index and is counted next.
            if (auto it = std::find(Buffs.begin(), Buffs.end(), buff); it != Buffs.end()) Buffs.erase(it);
            continue;
        }
        BuffSystem::ShowTime(*buff);
        ++i;
    }

    if (CurrentMerit) {
        root->ChangeRes(ResType_power, CurrentMerit->Power);
        CapPower();
    }

    if (main) main->FreshMainInfo();
    Statistics::OnTick();

    auto& saved = *account.mutable_buffs();
    for (const auto& buff : Buffs) saved[buff->Id] = buff->Time;

    account.set_savetime(NowMs());
    if (LoginHolder* login = root->LoginHolder.Get()) login->Save();
}

}  // namespace kindwater
