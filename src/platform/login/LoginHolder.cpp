#include "src/platform/login/LoginHolder.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "src/core/GameBase.h"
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
    bool answered = false;
    Login([&answered](bool) {
        answered = true;
        return true;
    });
    kw::Log::Info("登陆中");
    co_await kw::Until([&answered] { return answered; });
    kw::Log::Info("登陆流程结束:", IsSignedIn() ? "True" : "False");
}

void LoginHolder::Save() {
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) return;  // before start-up made the account there is nothing to keep
    root->Account->set_savetime(MathG::ConvertDateTimeToLong(kw::Clock::Now()));
    // Items the pointer holds are still the player's: the save writes them back.
    const RpcData::Account* toSave = root->AccountToSave();
    // A failure is logged and told to the player by the store; the next tick tries again.
    if (GameDataManager::Instance()->Save(*toSave, "save") && toSave != root->Account.get()) {
        const int64_t owned = Creatures(*toSave);
        kw::Log::Info("Saved with ", owned - Creatures(*root->Account), " held creatures put back: ", owned,
                      " owned at saveTime ", toSave->savetime());
    }
}

void LoginHolder::SaveOnClose() {
    GameDataManager::Instance()->SyncDirectoryAtNextSave("save");
    Save();
}

void LoginHolder::SaveCloud(bool, Callback) {}
void LoginHolder::LoadCloud(bool, Callback) {}

void LoginHolder::Login(Callback action) {
    // The answer comes from the platform's game service; the base listens for none.
    LoginAction = std::move(action);
}

// Scores go only to a signed-in game service, and the base has none.
void LoginHolder::ReportScore(const std::string&, int64_t) {}

std::shared_ptr<kw::Leaderboard> LoginHolder::LoadLeaderBoard(const std::string&) {
    kw::Log::Info("排行榜不可用");
    return nullptr;
}

std::string LoginHolder::PlayerName() { return kw::Localization::Translate("NickName"); }

}  // namespace kindwater
