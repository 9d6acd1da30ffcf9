#include "src/platform/login/LoginHolder.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/services/GameService.h"
#include "engine/services/KeyValueStore.h"
#include "src/audio/AudioManager.h"
#include "src/core/GameBase.h"
#include "src/core/HeldItems.h"
#include "src/save/GameDataManager.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {
int64_t Creatures(const RpcData::Account& account) {
    int64_t n = 0;
    for (const RpcData::Item& item : account.items()) n += item.num();
    return n;
}
}  // namespace

kw::Routine LoginHolder::Init() {
    co_await kw::NextFrame();
    // Shared: a later sign-in event may call the action after this routine has ended.
    auto answered = std::make_shared<bool>(false);
    Login([answered](bool) {
        *answered = true;
        return true;
    });
    kw::Log::Info("登陆中");
    co_await kw::Until([a = answered.get()] { return *a; });
    const bool signedIn = IsSignedIn();
    kw::Log::Info("登陆流程结束:", signedIn ? "True" : "False");
    if (signedIn) kw::KeyValueStore::Instance().Synchronize();
}

void LoginHolder::Save() {
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) return;  // before start-up made the account there is nothing to keep
    root->Account->set_savetime(MathG::ConvertDateTimeToLong(kw::Clock::Now()));
    // Items the pointer holds and what is on its way are still the player's: the save writes them in.
    const RpcData::Account* toSave = root->AccountToSave();
    // A failure is logged and told to the player by the store; the next tick tries again.
    if (GameDataManager::Instance()->Save(*toSave, "save") && toSave != root->Account.get()) {
        // "Saved with 3 held creatures, 20 flying creatures put back: 57 owned and 1200 merits,
        // 57 creatures and 1200 merits written at saveTime T": what the player owns by the live
        // account and the holders' own counts, beside what the save holds, so that checks which
        // kill the game after this save can hold the save and what comes back from it to that.
        std::string parts;
        int64_t owned = Creatures(*root->Account);
        int64_t merits = root->GetRes(RpcData::ResType_merits);
        for (const HeldItems* holder : HeldItems::All()) {
            if (std::string part = holder->Describe(); !part.empty()) parts += (parts.empty() ? "" : ", ") + part;
            owned += holder->CreaturesHeld();
            merits += holder->MeritsHeld();
        }
        const auto written = toSave->resources().find(RpcData::ResType_merits);
        kw::Log::Info("Saved with ", parts, " put back: ", owned, " owned and ", merits, " merits, ",
                      Creatures(*toSave), " creatures and ",
                      written == toSave->resources().end() ? 0 : written->second, " merits written at saveTime ",
                      toSave->savetime());
    }
}

void LoginHolder::SaveOnClose() {
    GameDataManager::Instance()->SyncDirectoryAtNextSave("save");
    Save();
}

// This adapter keeps no cloud copy: the caller hears no rather than waiting for ever.
void LoginHolder::SaveCloud(bool, Callback action) {
    if (action) action(false);
}
void LoginHolder::LoadCloud(bool, Callback action) {
    if (action) action(false);
}

bool LoginHolder::IsSignedIn() const { return kw::GameService::Instance().IsSignedIn(); }

void LoginHolder::Login(Callback action) {
    LoginAction = std::move(action);
    kw::GameService::Instance().Authenticate();
    if (!ListensForSignIn() && LoginAction) {
        // The answer goes to whoever listens for it; this adapter does not, so it cannot say yes.
        const Callback answer = LoginAction;
        answer(false);
    }
}

void LoginHolder::ReportScore(const std::string& leaderBoardId, int64_t score) {
    kw::GameService& service = kw::GameService::Instance();
    if (!service.IsSignedIn()) return;
    service.ReportScore(leaderBoardId, score, [](const std::string& error) {
        if (!error.empty()) kw::Log::Info("Request to submit score failed with error: ", error);
        else kw::Log::Info("Request to submit score finished successfully.");
    });
}

std::shared_ptr<kw::Leaderboard> LoginHolder::LoadLeaderBoard(const std::string& id) {
    kw::GameService& service = kw::GameService::Instance();
    if (!service.IsAvailable()) {
        kw::Log::Info("排行榜不可用");
        return nullptr;
    }
    if (!service.IsSignedIn()) {
        if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/refuse", 0.15f);
        return nullptr;
    }
    return service.LoadLeaderboard(id);
}

std::string LoginHolder::PlayerName() { return kw::Localization::Translate("NickName"); }

}  // namespace kindwater
