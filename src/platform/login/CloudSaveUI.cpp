/*
 * Runs the cloud-save window: it shows the time of the cloud's record, uploads and downloads the
 * save, and lets the player set the cloud location. Opening shows the record the root already
 * knows and then asks the cloud again in CloudLoad. The root holds the shared state, TapGameSave
 * and LastCloudError, which this window reads once a cloud call has answered. m_busy admits one
 * cloud operation at a time, so a path that sets it must clear it when its answer arrives.
 * Callbacks reach the window through a Ref, since it can close while a request runs.
 */
#include "src/platform/login/CloudSaveUI.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/services/CloudLocation.h"
#include "src/audio/AudioManager.h"
#include "src/core/GameBase.h"
#include "src/platform/login/CloudRestore.h"
#include "src/platform/login/LoginHolder.h"
#include "src/save/AccountDataExtend.h"
#include "src/ui/framework/CommonTipUI.h"
#include "src/ui/framework/UIManager.h"
#include "src/ui/framework/WaitingUI.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {

std::string Tr(const std::string& term) { return kw::Localization::Translate(term); }

void Click() {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
}

void Tip(const std::string& text) {
    if (CommonTipUI* tip = UIManager::OpenUI<CommonTipUI>()) tip->SetUp(text);
}

// A failure as the player reads it: what went wrong, and the service's own words.
std::string Failure(const std::string& term, const kw::CloudError& error) {
    std::string text = Tr(term);
    if (error && !error.message.empty()) text += "\n" + error.message;
    return text;
}

bool CloudSet() {
    // An unset location is told to the player here, so callers need only stop on false.
    if (kw::CloudLocation::Active().IsSet()) return true;
    Tip(Tr("CloudSave.NoLocation"));
    return false;
}

}  // namespace

void CloudSaveUI::Awake() {
    UIBase::Awake();
    kw::Ref<CloudSaveUI> self(this);
    // Wraps a method as a button handler that looks the window up at each click, so a click after
    // it is gone does nothing.
    const auto on = [self](void (CloudSaveUI::*f)()) {
        return [self, f] {
            if (CloudSaveUI* ui = self.Get()) (ui->*f)();
        };
    };
    if (CloseBtn) CloseBtn->onClick.AddListener([self] {
        Click();
        if (CloudSaveUI* ui = self.Get()) ui->Close();
    });
    if (DownloadBtn) DownloadBtn->onClick.AddListener(on(&CloudSaveUI::OnDownload));
    if (UploadBtn) UploadBtn->onClick.AddListener(on(&CloudSaveUI::OnUpload));
    if (Location) Location->onEndEdit.AddListener([self](const std::string& text) {
        if (CloudSaveUI* ui = self.Get()) ui->CommitLocation(text);
    });
}

void CloudSaveUI::OnOpen() {
    UIBase::OnOpen();
    GameBase* root = GameBase::Instance();
    if (root && root->Account) AccountDataExtend::LoadAds(*root->Account);
    // The desktop user signs in to the game service the first time the cloud is asked for.
    if (LoginHolder* login = root ? root->LoginHolder.Get() : nullptr; login && !login->IsSignedIn())
        login->Login([](bool) { return true; });
    ShowLocation();
    UpdateCloud();
}

void CloudSaveUI::OnClose() {
    UIBase::OnClose();
    if (GameBase* root = GameBase::Instance(); root && root->LoginHolder) root->LoginHolder->Save();
}

void CloudSaveUI::SetCloudTime(const kw::DateTime& d) {
    if (!Time) return;
    // The numbers are not padded, so minute 7 reads 7 here but 07 in the restore dialog.
    Time->SetText(std::to_string(d.year) + Tr("Year") + std::to_string(d.month) + Tr("Month") + std::to_string(d.day) +
                  Tr("Day1") + "\n" + std::to_string(d.hour) + Tr("Hour1") + std::to_string(d.minute) + Tr("Minute"));
}

void CloudSaveUI::ShowNoRecord() {
    if (Time) Time->SetText(Tr(kw::CloudLocation::Active().IsSet() ? "CloudSave.None" : "CloudSave.NotSet"));
}

void CloudSaveUI::ShowLocation() {
    const kw::CloudLocation& location = kw::CloudLocation::Active();
    // Filled without raising the field's events, so showing the location is not taken for an edit
    // by the player.
    if (Location) Location->SetTextWithoutNotify(location.IsSet() ? location.Display() : "");
    if (LocationHint) LocationHint->SetText("");
}

void CloudSaveUI::UpdateCloud() {
    GameBase* root = GameBase::Instance();
    if (root && root->TapGameSave && !root->TapGameSave->objectId.empty())
        SetCloudTime(MathG::ConvertLongToDateTime(root->TapGameSave->modifiedAt));
    else
        ShowNoRecord();
    // No fetch without a location or while another operation runs; the text set above then stands.
    if (!kw::CloudLocation::Active().IsSet() || m_busy) return;
    Coro = StartRoutine(CloudLoad());
}

kw::Routine CloudSaveUI::CloudLoad() {
    GameBase* root = GameBase::Instance();
    if (!root) co_return;
    m_busy = true;
    auto answered = std::make_shared<bool>(false);
    root->LoadCloud([answered](const std::optional<kw::CloudSaveRecord>&) { *answered = true; });
    // The flag is shared with the callback, so a late answer still has somewhere to write if this
    // routine has been stopped. The wait borrows a raw pointer, valid because this frame keeps its
    // own share.
    co_await kw::Until([a = answered.get()] { return *a; });
    m_busy = false;
    // A record still held by the root wins over an error; the failure text appears only when there
    // is none.
    if (root->TapGameSave && !root->TapGameSave->objectId.empty())
        SetCloudTime(MathG::ConvertLongToDateTime(root->TapGameSave->modifiedAt));
    else if (root->LastCloudError() && Time)
        Time->SetText(Failure("CloudSave.Unreachable", root->LastCloudError()));
    else
        ShowNoRecord();
}

void CloudSaveUI::OnUpload() {
    Click();
    GameBase* root = GameBase::Instance();
    if (!root || !CloudSet() || m_busy) return;
    m_busy = true;
    UIManager::OpenUI<WaitingUI>();
    kw::Ref<CloudSaveUI> self(this);
    auto answer = [self](bool ok) {
        UIManager::CloseUI<WaitingUI>();
        GameBase* root = GameBase::Instance();
        CloudSaveUI* ui = self.Get();
        // Released before the outcome is looked at, so a failed upload can be tried again.
        if (ui) ui->m_busy = false;
        if (!ok) {
            Tip(Failure("CloudSave.UploadFailed", root ? root->LastCloudError() : kw::CloudError{}));
            return;
        }
        if (ui && root && root->TapGameSave) ui->SetCloudTime(MathG::ConvertLongToDateTime(root->TapGameSave->modifiedAt));
        // An adapter with a key-value mirror keeps it in step; the others have none.
        if (LoginHolder* login = root ? root->LoginHolder.Get() : nullptr; login && login->IsSignedIn())
            login->SaveCloud(false, [](bool mirrored) {
                kw::Log::Info("The key-value copy of the save ", mirrored ? "is up to date" : "was not written");
                return true;
            });
        Tip(Tr("CloudSave.Uploaded"));
    };
    // The upload replaces the record it knows of: fetch it first so the player keeps one.
    if (root->TapGameSave) root->SaveCloud(answer);
    else root->LoadCloud([answer](const std::optional<kw::CloudSaveRecord>&) {
        // The root is looked up anew because this runs when the lookup answers, not as part of the
        // click.
        if (GameBase* r = GameBase::Instance()) r->SaveCloud(answer);
    });
}

void CloudSaveUI::OnDownload() {
    Click();
    GameBase* root = GameBase::Instance();
    if (!root || !CloudSet() || m_busy) return;
    m_busy = true;
    UIManager::OpenUI<WaitingUI>();
    kw::Ref<CloudSaveUI> self(this);
    root->LoadCloud([self](const std::optional<kw::CloudSaveRecord>& record) {
        GameBase* root = GameBase::Instance();
        // Ends the download for the window: frees it for the next operation and shows why for the
        // two failures. A restore, or a no from the player, needs no tip.
        auto finished = [self](CloudRestore::Outcome outcome, const std::string& why) {
            if (CloudSaveUI* ui = self.Get()) ui->m_busy = false;
            if (outcome == CloudRestore::Outcome::Failed || outcome == CloudRestore::Outcome::Damaged) Tip(why);
        };
        // With no usable record the routine never starts, so the waiting window is closed here and
        // not in Download. An error reads as unreachable, a plain absence as nothing to download.
        if (!root || !record || record->objectId.empty()) {
            UIManager::CloseUI<WaitingUI>();
            const kw::CloudError error = root ? root->LastCloudError() : kw::CloudError{};
            finished(CloudRestore::Outcome::Failed,
                     error ? Failure("CloudSave.Unreachable", error) : Tr("CloudSave.NoneToDownload"));
            return;
        }
        // The root hosts the download: it goes on if this window is closed meanwhile.
        root->StartRoutine(CloudRestore::Download(*record, finished));
    });
}

void CloudSaveUI::CommitLocation(const std::string& text) {
    std::string error;
    const std::optional<kw::CloudLocation> parsed = kw::CloudLocation::Parse(text, &error);
    if (!parsed) {
        // The field goes back to the location in use. ShowLocation empties the hint, so the reason
        // is written after it.
        ShowLocation();
        if (LocationHint) LocationHint->SetText(Tr("CloudSave.LocationRefused") + " " + error);
        return;
    }
    const kw::CloudLocation& before = kw::CloudLocation::Active();
    // An absent user or password counts as unchanged. With user ann in use, text naming no user or
    // ann is the same place, while bob or any typed password makes it a new one.
    const bool same = parsed->kind == before.kind && parsed->folder == before.folder && parsed->url == before.url &&
                      parsed->password.empty() && (parsed->user.empty() || parsed->user == before.user);
    if (same) {
        // The address shown again: the user and password given before stay.
        ShowLocation();
        return;
    }
    kw::CloudLocation::Store(*parsed);
    // Resolved again so that a password from the environment still serves.
    kw::CloudLocation::SetActive(kw::CloudLocation::Resolve());
    const kw::CloudLocation& location = kw::CloudLocation::Active();
    if (GameBase* root = GameBase::Instance()) root->TapGameSave.reset();  // a record of the old place
    kw::Log::Info("The cloud location is now ", location.IsSet() ? location.Display() : "none");
    ShowLocation();
    if (LocationHint) LocationHint->SetText(Tr(location.IsSet() ? "CloudSave.LocationKept" : "CloudSave.LocationCleared"));
    // With the old record dropped, this shows no record until the new place answers.
    UpdateCloud();
}

}  // namespace kindwater
