/*
 * Runs the root object of the game. Awake settles which copy stays and how the build flags stand,
 * Start launches the Init coroutine, which brings the managers up one by one, provides the account
 * and opens the first windows, and Update drives audio and bullet time. The cloud calls start
 * coroutines of their own, which share TapGameSave and m_cloudError and wait for the service's
 * callbacks.
 */
#include "src/core/GameBase.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "src/GameSetup.h"
#include "src/audio/AudioManager.h"
#include "src/core/HeldItems.h"
#include "src/core/LoadManager.h"
#include "src/gameplay/PlayerSettings.h"
#include "src/core/LoadingUI.h"
#include "src/core/PlayerManager.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/MainTipUI.h"
#include "src/gameplay/StartUI.h"
#include "src/platform/ads/RewardAds.h"
#include "src/platform/analytics/AnalysisHolder.h"
#include "src/platform/login/LoginHolder.h"
#include "src/platform/taptap/TapTapSettings.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "engine/core/Clock.h"
#include "engine/services/AntiAddictionKit.h"
#include "engine/services/CloudSaveService.h"
#include "engine/services/TapSdk.h"
#include "src/res/PoolManager.h"
#include "src/res/ResourceManager.h"
#include "src/save/AccountDataExtend.h"
#include "src/save/GameDataManager.h"
#include "src/scene/BulletTimeManager.h"
#include "src/scene/InputManager.h"
#include "src/ui/framework/EscapeKey.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"
#include "src/util/SensitiveManager.h"

namespace kindwater {

// The first copy to set s_instance stays the root; a later one destroys its object and leaves the
// settings alone. The requests can only switch LoadAb and IsChina on, so a flag that is already
// true stays true. IsChina has to be settled here because Init reads it later.
void GameBase::Awake() {
    if (GameBase* existing = Instance(); existing && existing != this) {
        // A second copy of the first scene never yields a second root.
        kw::GameObject::Destroy(gameObject());
        return;
    }
    // --bundles stands for the build flag of a bundle build.
    if (BundlesRequested()) LoadAb = true;
    // --china, or the platform settings, stand for the scene setting of a mainland-China build.
    if (ChinaRequested() || TapTapSettings::FromFile(TapTapSettings::DefaultPath()).isChina) IsChina = true;
    kw::Time::SetVSyncCount(1);
    kw::Time::SetTargetFrameRate(60);
    kw::GameObject::DontDestroyOnLoad(gameObject());
    s_instance = this;
}

void GameBase::Start() {
    // A duplicate may still exist after Awake asked for its destruction, and it must not run a
    // second start-up.
    if (Instance() != this) return;
    StartRoutine(Init());
}

void GameBase::Update() {
    if (Instance() != this) return;
    const float dt = kw::Time::deltaTime();
    AudioManager::Instance()->OnUpdate(dt);
    BulletTimeManager::Instance()->OnUpdate(dt);
}

void GameBase::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the surviving root.
    if (s_instance.Get() == this) s_instance.Reset();
}

// With nothing held outside, the live account is returned without a copy. Otherwise the account is
// copied into m_toSave and the holders put their items back there, not into the live account. A
// later call may overwrite that copy, so use the result before asking again.
const RpcData::Account* GameBase::AccountToSave() {
    if (!Account) return nullptr;
    const std::vector<HeldItems*>& holders = HeldItems::All();
    if (std::none_of(holders.begin(), holders.end(), [](const HeldItems* h) { return h->HoldsItems(); }))
        return Account.get();
    m_toSave = *Account;
    for (const HeldItems* holder : holders) holder->PutBackInto(m_toSave);
    return &m_toSave;
}

void GameBase::ChangeRes(int32_t type, int32_t value) {
    if (!Account) return;
    auto& res = *Account->mutable_resources();
    res[type] += value;  // a missing entry starts at 0
}

int64_t GameBase::GetRes(int32_t type) const {
    // No account and no entry both read as 0, so a caller cannot tell them apart.
    if (!Account) return 0;
    const auto& res = Account->resources();
    auto it = res.find(type);
    return it == res.end() ? 0 : it->second;
}

// Builds 32 bits from the first four GUID bytes, lowest byte first, and reinterprets them as
// signed, so negative results are normal: bytes 01 00 00 80 make 0x80000001, which is -2147483647.
// Nothing here checks the result against ids already in use.
int32_t GameBase::MakeUid() {
    const kw::Guid guid = kw::Guid::NewGuid();
    const auto& b = guid.bytes();
    uint32_t v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

std::string GameBase::GetCountry() const {
    // The region part of the locale ("zh_CN.UTF-8" → "CN"); KINDWATER_REGION overrides it.
    std::string region;
    if (const char* r = std::getenv("KINDWATER_REGION"); r && *r) region = r;
    else {
        // The first variable that is set and not empty decides, even if it names no region:
        // LC_ALL=C hides LANG, has no underscore, and so ends at the "US" fallback.
        const char* lang = std::getenv("LC_ALL");
        if (!lang || !*lang) lang = std::getenv("LC_MESSAGES");
        if (!lang || !*lang) lang = std::getenv("LANG");
        std::string l = lang ? lang : "";
        const auto us = l.find('_');
        if (us != std::string::npos) region = l.substr(us + 1, 2);
    }
    if (region.empty()) region = "US";
    kw::Log::Info("当前地区：", region);
    return region;
}

void GameBase::ChangeLanguage(int32_t type) {
    switch (type) {
        case RpcData::CN: kw::Localization::SetLanguage("zh-CN"); break;
        case RpcData::TCN: kw::Localization::SetLanguage("zh-TW"); break;
        case RpcData::JP: kw::Localization::SetLanguage("ja"); break;
        // Any type without a case of its own falls back to English.
        default: kw::Localization::SetLanguage("en"); break;
    }
}

void GameBase::QuitGame() { kw::Application::Quit(); }

// Each awaited step finishes before the next begins, so the order of these lines is the start-up
// order. The loading window opens only after the UI manager is up, and the bar's targets then rise
// through 0.1, 0.2 and 0.3. m_ready is set after the window has closed, so IsReady means that the
// whole sequence has run.
kw::Routine GameBase::Init() {
    co_await ResourceManager::Instance()->Init(this);
    co_await UIManager::Instance()->Init(this);
    EscapeKey::Install();
    co_await PoolManager::Instance()->Init(this);
    co_await AudioManager::Instance()->Init(this);
    PlayerSettings::Install();
    co_await PlayerManager::Instance()->Init(this);
    co_await SensitiveManager::Instance()->Init(this);

    FreshUICam();
    UIManager::OpenUI<LoadingUI>();
    SetLoadingTarget(0.1f);
    co_await GameDataManager::Instance()->Init(this);
    co_await LoadManager::Instance()->Init(this);
    co_await BulletTimeManager::Instance()->Init(this);
    co_await kw::Seconds(0.2f);

    SetLoadingTarget(0.2f);
    // Analytics, input and ads are optional: a missing one is skipped and start-up goes on.
    if (auto* analysis = AnalysisHolder.Get()) co_await analysis->Init();
    co_await kw::Seconds(0.2f);

    SetLoadingTarget(0.3f);
    if (auto* input = InputManager::Instance()) co_await input->Init(this);

    OpenStartWindows();
    if (RewardAds* ads = RewardAds::Instance()) ads->InitAds();
    if (IsChina) StartTapTap();
    // An account set before this point is kept. Otherwise the saved one is loaded, and a new one
    // is made when loading gives null, so Account is filled before start-up is reported as done.
    if (!Account) {
        Account = AccountDataExtend::Load("save");
        if (!Account) Account = AccountDataExtend::MakeAccount();
    }
    FreshUICam();
    co_await CloseLoading();
    m_ready = true;
    kw::Log::Info("启动完成");
}

// The start-up steps move the bar slowly: the whole sequence takes under a second.
void GameBase::SetLoadingTarget(float target) {
    // Recorded even when no loading window is open, so LoadingTarget does not depend on the
    // window.
    m_loadingTarget = target;
    if (LoadingUI* loading = UIManager::GetUI<LoadingUI>()) loading->UpdateProgress(target, 0.5f);
}

// The TapTap kit joins these steps when it is built; until then start-up runs through without it.
void GameBase::OpenStartWindows() {
    UIManager::OpenUI<MainTipUI>();
    UIManager::OpenUI<StartUI>();
}

void GameBase::StartTapTap() {
    const TapTapSettings settings = TapTapSettings::FromFile(TapTapSettings::DefaultPath());
    kw::TapSdk::Init(settings.sdk);
    // The kit keeps this callback, so it captures a Ref and looks the root up on each call instead
    // of relying on a plain this pointer.
    kw::Ref<GameBase> self(this);
    kw::AntiAddictionKit::Init(settings.AntiConfig(), [self](int code, const std::string& message) {
        if (GameBase* root = self.Get()) root->OnAntiAddiction(code, message);
    });
    kw::Log::Info("初始化防沉迷模块");
}

// Needs the kit that StartTapTap initialises; without it this only logs a warning. The uid sent is
// 0 while there is no account. The answer comes through OnAntiAddiction, which starts the battle.
void GameBase::StartAnti() {
    kw::Log::Info("开始防沉迷");
    if (!kw::AntiAddictionKit::Initialised()) {
        kw::Log::Warning("防沉迷模块未初始化，无法开始游戏");
        return;
    }
    const uint64_t uid = Account ? Account->uid() : 0;
    kw::AntiAddictionKit::Startup(std::to_string(uid));
}

void GameBase::OnAntiAddiction(int code, const std::string& message) {
    kw::Log::Info("回调消息", code);
    switch (code) {
        case kw::AntiAddictionKit::LoginSuccess: {
            kw::AntiAddictionKit::EnterGame();
            Battle* battle = Battle::Instance();
            if (!battle) kw::Log::Error("进入游戏失败：场景中没有 Battle");
            else if (!battle->Started()) battle->StartBattle();
            kw::Log::Info("可以进行游戏");
            break;
        }
        case kw::AntiAddictionKit::SwitchAccount: kw::Log::Info("切换账号"); break;
        // Both limits, the barred period and the used-up play time, show the player the same
        // message.
        case kw::AntiAddictionKit::PeriodRestrict:
        case kw::AntiAddictionKit::DurationLimit:
            MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO_TXT, "无法游玩", eInfoType::normal);
            break;
        case kw::AntiAddictionKit::RealNameStop: kw::Log::Info("实名过程关闭"); break;
        default: break;
    }
    kw::Log::Error("出现异常", message);
}

namespace {
// The service's failure as the SDK's exception is told.
void LogCloudException(const kw::CloudError& error) {
    kw::Log::Info("encounter exception:", error.code, " message:", error.message);
}

// One answer of an asynchronous service call, waited on by a step routine. The wait holds a
// plain pointer: GCC 12 may destroy a co_await operand's temporaries twice, which a captured
// shared_ptr would not survive.
template <class T>
struct Answer {
    std::optional<T> value;
    bool Arrived() const { return value.has_value(); }
};
}  // namespace

// The task takes action by value, so the coroutine owns the callback after this call has returned.
void GameBase::SaveCloud(std::function<void(bool)> action) { StartRoutine(SaveCloudTask(std::move(action))); }

void GameBase::LoadCloud(std::function<void(const std::optional<kw::CloudSaveRecord>&)> action) {
    StartRoutine(LoadCloudTask(std::move(action)));
}

void GameBase::DelectCloud() {
    if (!TapGameSave) return;
    kw::Log::Info("移除旧云存档");
    // The task gets its own copy of the record, so a change to TapGameSave during the wait does
    // not affect it.
    StartRoutine(DeleteCloudTask(*TapGameSave));
}

// Deletes the known record, waits for the answer, then creates and uploads a new one from the
// local save file. The order keeps the player at one record. action hears true only after a
// successful upload; a failed delete ends the task early with TapGameSave unchanged.
kw::Routine GameBase::SaveCloudTask(std::function<void(bool)> action) {
    if (auto* login = LoginHolder.Get()) login->Save();
    kw::CloudSaveService& service = kw::CloudSaveService::Instance();
    if (TapGameSave) {
        kw::Log::Info("移除旧云存档");
        // The callback shares ownership of the answer, so it has a valid place to write whenever
        // it runs. The local shared_ptr keeps the answer alive for the plain pointer used in the
        // wait.
        auto deleted = std::make_shared<Answer<kw::CloudError>>();
        service.Delete(*TapGameSave, [deleted](const kw::CloudError& e) { deleted->value = e; });
        co_await kw::Until([a = deleted.get()] { return a->Arrived(); });
        // An error tests true when it carries a failure, so an empty one lets the upload go ahead.
        if (const kw::CloudError& error = *deleted->value) {
            // Nothing is uploaded over a record that is still there, and the caller hears so.
            LogCloudException(error);
            kw::Log::Error("存储失败:", error.message);
            m_cloudError = error;
            if (action) action(false);
            co_return;
        }
    }
    kw::Log::Warning(GameDataManager::FilePath());
    kw::Log::Warning("创建新的云存档对象");
    TapGameSave = kw::CloudSaveService::Create(CloudRecordName, CloudRecordSummary,
                                               MathG::ConvertDateTimeToLong(kw::Clock::Now()), 0, 0,
                                               GameDataManager::FilePath());
    auto uploaded = std::make_shared<Answer<std::pair<kw::CloudError, kw::CloudSaveRecord>>>();
    service.Upload(*TapGameSave, [uploaded](const kw::CloudError& e, const kw::CloudSaveRecord& r) {
        uploaded->value.emplace(e, r);
    });
    co_await kw::Until([a = uploaded.get()] { return a->Arrived(); });
    // Plain names: structured bindings do not live safely in a coroutine frame with every compiler.
    const kw::CloudError error = uploaded->value->first;
    const kw::CloudSaveRecord record = uploaded->value->second;
    // Stored on success too, which clears the reason left by an earlier failure.
    m_cloudError = error;
    if (!error) {
        // The record handed back by the service replaces the one created locally, so the next save
        // or delete passes on the service's version.
        TapGameSave = record;
        kw::Log::Info("存储成功");
        if (action) action(true);
        co_return;
    }
    LogCloudException(error);
    kw::Log::Error("存储失败:", error.message);
    if (action) action(false);
}

// Lists the player's records and keeps the first. action receives TapGameSave whatever the
// outcome: after a failure or an empty list that is the value from before the call, which may be
// empty. A caller that must tell these cases apart reads LastCloudError.
kw::Routine GameBase::LoadCloudTask(std::function<void(const std::optional<kw::CloudSaveRecord>&)> action) {
    auto listed = std::make_shared<Answer<std::pair<kw::CloudError, std::vector<kw::CloudSaveRecord>>>>();
    kw::CloudSaveService::Instance().List(
        [listed](const kw::CloudError& e, const std::vector<kw::CloudSaveRecord>& records) {
            listed->value.emplace(e, records);
        });
    co_await kw::Until([a = listed.get()] { return a->Arrived(); });
    const kw::CloudError error = listed->value->first;
    const std::vector<kw::CloudSaveRecord> records = listed->value->second;
    m_cloudError = error;
    if (!error) {
        if (!records.empty()) {
            TapGameSave = records.front();
            kw::Log::Info("云数据已同步");
            if (records.size() > 1) kw::Log::Info("某种原因导致玩家云存档数量大于1，这是设计上不允许的");
        }
    } else {
        LogCloudException(error);
        kw::Log::Error("加载云存档失败:", error.message);
    }
    if (action) action(TapGameSave);
}

kw::Routine GameBase::DeleteCloudTask(kw::CloudSaveRecord record) {
    auto deleted = std::make_shared<Answer<kw::CloudError>>();
    kw::CloudSaveService::Instance().Delete(std::move(record), [deleted](const kw::CloudError& e) { deleted->value = e; });
    co_await kw::Until([a = deleted.get()] { return a->Arrived(); });
    // The outcome is kept only in m_cloudError, since this task has no callback to report to.
    m_cloudError = *deleted->value;
    if (m_cloudError) {
        LogCloudException(m_cloudError);
        kw::Log::Error("删除云存档失败:", m_cloudError.message);
    }
}

// Sets the final target directly, without UpdateProgress, and leaves the window to CloseCoro. With
// no window open it still waits one frame, so Init is suspended here either way.
kw::Routine GameBase::CloseLoading() {
    m_loadingTarget = 1;
    if (LoadingUI* loading = UIManager::GetUI<LoadingUI>()) co_await loading->CloseCoro();
    else co_await kw::NextFrame();
}

}  // namespace kindwater
