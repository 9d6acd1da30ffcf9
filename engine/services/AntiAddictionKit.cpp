/*
 * Takes a player's age from an identity number and limits when minors may play. Init stores the
 * callback, then Startup either answers from a saved birth date or opens the real-name window,
 * which leads to SubmitRealName or CloseRealName. After EnterGame, Tick checks a minor's permitted
 * hours and raises the stop window once they are over. All of it shares one State, and results
 * reach the game through the callback.
 */
#include "engine/services/AntiAddictionKit.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/AntiAddictionRules.h"
#include "engine/services/AntiAddictionStore.h"
#include "engine/services/AntiAddictionView.h"
#include "engine/services/AntiAddictionWatch.h"

namespace kw {
namespace {

struct State {
    AntiAddictionConfig config;
    AntiAddictionKit::Callback callback;
    bool initialised = false;
    std::string userId;
    DateTime birth;
    bool verified = false;
    bool playing = false;
    bool minorPlaying = false;
    bool stopped = false;
    Ref<GameObject> watch;
    Ref<AntiAddictionView> realName;
    Ref<AntiAddictionView> stop;
};

State& S() {
    static State s;
    return s;
}

// Calls back synchronously, so callers finish their state changes first; with no callback set the
// answer is dropped.
void Answer(int code, const std::string& message) {
    if (S().callback) S().callback(code, message);
}

void EnsureWatch() {
    if (S().watch) return;
    GameObject* go = GameObject::Create("AntiAddictionKit");
    GameObject::DontDestroyOnLoad(go);
    go->AddComponent<AntiAddictionWatch>();
    S().watch = go;
}

// The play-time answer for a verified user at this moment.
void AnswerPlayTime() {
    const DateTime now = Clock::Now();
    if (AntiAddictionRules::IsAdult(S().birth, now)) {
        Answer(AntiAddictionKit::LoginSuccess, "已通过实名认证，可以进行游戏");
        return;
    }
    if (AntiAddictionRules::MinorMayPlayAt(now)) {
        Answer(AntiAddictionKit::LoginSuccess, "未成年人可游戏时段，剩余 " +
                                                   std::to_string(AntiAddictionRules::MinorSecondsLeft(now) / 60) +
                                                   " 分钟");
        return;
    }
    // Leaves stopped unset, so a later Startup can still succeed.
    Answer(AntiAddictionKit::PeriodRestrict,
           "未成年人仅可在周五、周六、周日和法定节假日 20:00 至 21:00 进行游戏");
}

}  // namespace

// Calling it again swaps the config and callback but keeps the user and the stopped flag.
void AntiAddictionKit::Init(const AntiAddictionConfig& config, Callback callback) {
    S().config = config;
    S().callback = std::move(callback);
    S().initialised = true;
    EnsureWatch();
}

bool AntiAddictionKit::Initialised() { return S().initialised; }
const AntiAddictionConfig& AntiAddictionKit::Config() { return S().config; }

void AntiAddictionKit::Startup(const std::string& userId) {
    if (!S().initialised) {
        Log::Error("The anti-addiction kit was started before it was initialised");
        return;
    }
    if (S().stopped) return;  // the stop window stays until the game is closed
    EnsureWatch();
    S().userId = userId;
    S().playing = false;
    if (const auto birth = AntiAddictionStore::Birth(userId)) {
        S().birth = *birth;
        S().verified = true;
        AnswerPlayTime();
        return;
    }
    // No answer is given yet: it comes when the window's details are accepted or the window is
    // closed.
    S().verified = false;
    Log::Info("实名认证窗口已打开");
    if (!S().realName) S().realName = AntiAddictionView::BuildRealName();
}

ResidentId::Fault AntiAddictionKit::SubmitRealName(const std::string& name, const std::string& number) {
    // A repeated submit after success does nothing, so the callback is not answered twice.
    if (!S().realName && S().verified) return ResidentId::Fault::None;
    const ResidentId::Result r = ResidentId::Check(number, Clock::Now());
    // A name of at least two characters (bytes of UTF-8: two Chinese characters are six).
    if (name.size() < 2) return ResidentId::Fault::Form;
    if (!r.Ok()) return r.fault;
    S().birth = r.birth;
    S().verified = true;
    // Saved under the id given to the latest Startup; the name and number are not passed on.
    AntiAddictionStore::SaveVerified(S().userId, r.birth);
    if (AntiAddictionView* v = S().realName.Get()) GameObject::Destroy(v->gameObject());
    S().realName.Reset();
    AnswerPlayTime();
    return ResidentId::Fault::None;
}

void AntiAddictionKit::CloseRealName() {
    if (AntiAddictionView* v = S().realName.Get()) GameObject::Destroy(v->gameObject());
    S().realName.Reset();
    Answer(RealNameStop, "实名认证已关闭");
}

AntiAddictionView* AntiAddictionKit::RealNameWindow() { return S().realName.Get(); }
AntiAddictionView* AntiAddictionKit::StopWindow() { return S().stop.Get(); }

// Does not check the hours itself: a minor who enters outside them is stopped by the next Tick.
// Age is judged once here, so a birthday during play counts only from the next EnterGame.
void AntiAddictionKit::EnterGame() {
    if (!S().verified) return;
    S().playing = true;
    S().minorPlaying = !AntiAddictionRules::IsAdult(S().birth, Clock::Now());
}

bool AntiAddictionKit::Stopped() { return S().stopped; }

void AntiAddictionKit::Tick() {
    if (!S().playing || !S().minorPlaying || S().stopped) return;
    if (AntiAddictionRules::MinorMayPlayAt(Clock::Now())) return;
    // Set before the callback runs, so it already sees Stopped() as true, and later Ticks return
    // early; only Reset clears it.
    S().stopped = true;
    S().playing = false;
    S().stop = AntiAddictionView::BuildStop();
    Answer(DurationLimit, "未成年人可游戏时段已结束，请关闭游戏");
}

// Windows and watch are destroyed while State still refers to them; afterwards Init is needed
// before Startup works again.
void AntiAddictionKit::Reset() {
    if (AntiAddictionView* v = S().realName.Get()) GameObject::Destroy(v->gameObject());
    if (AntiAddictionView* v = S().stop.Get()) GameObject::Destroy(v->gameObject());
    if (GameObject* w = S().watch.Get()) GameObject::Destroy(w);
    S() = State{};
}

}  // namespace kw
