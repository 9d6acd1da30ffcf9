/*
 * Turns requests into answers that arrive later: a request stores its callback, asks a service to
 * work and returns, and the service's event then runs the callback. Sign-in answers through
 * LoginAction; uploads and downloads share SaveAction, so a new request replaces a callback still
 * waiting there. Neither is cleared after its answer, so a later event of the same kind runs it
 * again. A sign-in without error also sets dirtyCloudSave, which Update turns into a
 * synchronisation.
 */
#include "src/platform/login/LoginAppleAbroad.h"

#include "engine/core/Log.h"
#include "engine/services/GameService.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SavedDataChange.h"
#include "engine/services/SignInStatus.h"
#include "src/audio/AudioManager.h"
#include "src/core/GameBase.h"
#include "src/save/GameDataManager.h"
#include "src/ui/framework/UIManager.h"
#include "src/ui/framework/WaitingUI.h"

namespace kindwater {

void LoginAppleAbroad::OnEnable() {
    m_listening = true;
    // m_listening is set before this return, so enabling again after OnDisable revives the
    // handlers already added rather than adding second ones.
    if (m_subscribed) return;
    // The services' events cannot drop a handler, so each is added once and heard only while
    // this adapter is enabled and alive.
    m_subscribed = true;
    kw::Ref<LoginAppleAbroad> self(this);
    auto listening = [self]() -> LoginAppleAbroad* {
        LoginAppleAbroad* a = self.Get();
        return a && a->m_listening ? a : nullptr;
    };
    kw::GameService::Instance().SignInStatusChanged.Add([listening](const kw::SignInStatusChange& change) {
        if (LoginAppleAbroad* a = listening()) a->OnSignInStatusChanged(change);
    });
    kw::KeyValueStore& store = kw::KeyValueStore::Instance();
    store.SynchronizeComplete.Add([listening](bool success) {
        if (LoginAppleAbroad* a = listening()) a->OnSynchronizeComplete(success);
    });
    store.SavedDataChanged.Add([listening](const kw::SavedDataChange& change) {
        if (LoginAppleAbroad* a = listening()) a->OnSavedDataChanged(change);
    });
    store.CloudUserChanged.Add([listening] {
        if (LoginAppleAbroad* a = listening()) a->OnCloudUserChanged();
    });
}

void LoginAppleAbroad::OnDisable() { m_listening = false; }

void LoginAppleAbroad::Update() {
    if (!dirtyCloudSave) return;
    // Cleared before the call, so several sign-in events between two frames lead to a single
    // Synchronize.
    dirtyCloudSave = false;
    kw::KeyValueStore::Instance().Synchronize();
}

void LoginAppleAbroad::OnSignInStatusChanged(const kw::SignInStatusChange& change) {
    UIManager::CloseUI<WaitingUI>();
    // A copy is run because the action may start another login, which would overwrite LoginAction
    // while it is still executing.
    const Callback action = LoginAction;
    if (!change.error.empty()) {
        kw::Log::Error("Failed login with error : ", change.error);
        if (action) action(false);
        return;
    }
    kw::Log::Info("Received auth status change event");
    kw::Log::Info("Auth status: ", kw::SignInStatusName(change.status));
    const kw::LocalPlayer player = kw::GameService::Instance().Player();
    if (change.status == kw::SignInStatus::SignedIn) kw::Log::Info("Local player: ", player.displayName);
    kw::Log::Info("已登陆:true");
    kw::Log::Info("名称:", player.displayName, " ID:", player.id);
    if (action) action(true);
    dirtyCloudSave = true;
}

void LoginAppleAbroad::OnSynchronizeComplete(bool success) {
    kw::Log::Info("OnSynchronizeComplete");
    kw::Log::Info("Status:", success ? "True" : "False");
    if (const Callback action = SaveAction) action(success);
}

void LoginAppleAbroad::OnSavedDataChanged(const kw::SavedDataChange& change) {
    kw::Log::Info("OnSavedDataChange:", kw::SavedDataChangeReasonName(change.reason));
}

// A refusal leaves SaveAction untouched, so an earlier request keeps its callback. On success the
// callback is in place before the caller starts synchronising, so the completion event finds it
// however soon it comes.
bool LoginAppleAbroad::BeginCloud(bool waiting, Callback action) {
    if (!IsSignedIn()) {
        if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/refuse", 0.15f);
        if (action) action(false);
        return false;
    }
    SaveAction = std::move(action);
    if (waiting) UIManager::OpenUI<WaitingUI>();
    return true;
}

void LoginAppleAbroad::SaveCloud(bool waiting, Callback action) {
    kw::Log::Info("尝试下载云存档");
    if (!BeginCloud(waiting, std::move(action))) return;
    GameBase* root = GameBase::Instance();
    // The local save comes first because it stamps the save time on the live account, before
    // AccountToSave is asked for what goes to the cloud.
    if (root && root->LoginHolder) root->LoginHolder->Save();
    kw::KeyValueStore& store = kw::KeyValueStore::Instance();
    if (const RpcData::Account* account = root ? root->AccountToSave() : nullptr)
        store.SetString(CloudSaveKey, GameDataManager::Instance()->DataToString(*account));
    // Runs even when there was no account to store, since the completion event is what answers
    // SaveAction.
    store.Synchronize();
}

// Nothing here reads CloudSaveKey or touches the local save; the callback hears whether the
// synchronisation succeeded and no more.
void LoginAppleAbroad::LoadCloud(bool waiting, Callback action) {
    kw::Log::Info("尝试读取云存档");
    if (!BeginCloud(waiting, std::move(action))) return;
    kw::KeyValueStore::Instance().Synchronize();
}

std::string LoginAppleAbroad::PlayerName() {
    if (IsSignedIn()) {
        const std::string name = kw::GameService::Instance().Player().displayName;
        if (!name.empty()) return name;
    }
    return LoginHolder::PlayerName();
}

}  // namespace kindwater
