/*
 * Replaces the save in play with one fetched from the cloud, after asking the player. Download
 * clears the old local copy, fetches the file, decodes it through ReadDownloaded and opens a
 * confirmation that shows both saves through Describe. A yes runs Restore, which reads the same
 * file again, keeps the current save and only then swaps the root's account and restarts the
 * battle. The file at FileCloudLocalPath links the steps, so it has to stay in place until the
 * player has answered.
 */
#include "src/platform/login/CloudRestore.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "src/config/LevelCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/PlayerSettings.h"
#include "src/platform/login/LoginHolder.h"
#include "src/save/AccountDataExtend.h"
#include "src/save/DurableFile.h"
#include "src/save/GameDataManager.h"
#include "src/ui/framework/CommonConfirmUI.h"
#include "src/ui/framework/UIManager.h"
#include "src/ui/framework/WaitingUI.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {

std::string Tr(const std::string& term) { return kw::Localization::Translate(term); }

// A resource the save does not list counts as 0.
int64_t Res(const RpcData::Account& a, int32_t type) {
    auto it = a.resources().find(type);
    return it == a.resources().end() ? 0 : it->second;
}

std::string SavedAt(int64_t ms) {
    const kw::DateTime t = MathG::ConvertLongToDateTime(ms);
    char buf[48];
    // Zero-padded to a fixed width: month 3 and minute 7 print as 03 and 07.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return buf;
}

// The confirmation's two columns under its question, made once per dialog; the panel grows
// to hold them.
void ShowColumns(CommonConfirmUI* dialog, const std::string& left, const std::string& right) {
    kw::Text* content = dialog->contentTxt.Get();
    if (!content) return;
    kw::Transform* parent = content->transform()->parent();
    if (kw::RectTransform* panel = parent->AsRect()) panel->SetSizeDelta({860, 860});
    for (auto [name, text, x] : {std::tuple{"HereColumn", left, -200.f}, std::tuple{"CloudColumn", right, 200.f}}) {
        // Looked up by name so that a dialog opened again reuses its columns instead of stacking
        // new ones.
        kw::Transform* node = parent->Find(name);
        kw::GameObject* go = node ? node->gameObject()
                                  : kw::GameObject::Create(name, parent, kw::TransformKind::Rect);
        kw::RectTransform* rect = go->transform()->AsRect();
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        rect->SetPivot({0.5f, 1});
        // With a top-centre pivot and a width of 380, the columns span -390 to -10 and 10 to 390:
        // a gap of 20, and together the question's width of 780.
        rect->SetAnchoredPosition({x, -290});
        rect->SetSizeDelta({380, 340});
        kw::Text* t = go->GetComponent<kw::Text>();
        if (!t) {
            t = go->AddComponent<kw::Text>();
            t->fontSize = 30;
            t->color = content->color;
            t->alignment = kw::TextAnchor::UpperCenter;
            t->raycastTarget = false;
        }
        t->SetText(text);
    }
    // The question takes the top, the columns the rest.
    if (kw::RectTransform* rect = content->transform()->AsRect()) {
        rect->SetAnchoredPosition({0, -210});
        rect->SetSizeDelta({780, 110});
    }
}

}  // namespace

std::unique_ptr<RpcData::Account> CloudRestore::ReadDownloaded(std::string* why) {
    const std::string path = GameDataManager::FileCloudLocalPath();
    GameDataManager::Bytes bytes;
    const auto state = GameDataManager::Instance()->LoadFile(path, bytes);
    std::unique_ptr<RpcData::Account> account;
    // Two gates: the file has to load as Decoded, and its bytes then have to give an account;
    // failing either leaves account null.
    if (state == GameDataManager::FileState::Decoded) account = AccountDataExtend::Decode(bytes);
    if (!account) {
        const std::string reason = state == GameDataManager::FileState::Missing
                                       ? "the downloaded file is missing"
                                       : "the downloaded file is not a save of this game, or it was damaged";
        kw::Log::Error("The cloud save is refused: ", reason);
        if (why) *why = reason;
    }
    return account;
}

std::string CloudRestore::Describe(const RpcData::Account& a) {
    // TitleFor picks the title from the merits, and a question mark stands in when it finds none.
    const LevelCfg* title = Battle::TitleFor(Res(a, Battle::ResType_merits));
    return Tr("CloudSave.TitleLine") + (title ? Tr(title->Name) : "?") + "\n" + Tr("CloudSave.MeritLine") +
           MathG::NumToStringBig(Res(a, Battle::ResType_merits)) + "\n" + Tr("CloudSave.PowerLine") +
           MathG::NumToStringBig(Res(a, Battle::ResType_power)) + "\n" + Tr("CloudSave.SavedLine") + "\n" +
           SavedAt(a.savetime());
}

// Each check that can refuse comes before the first change to the running game, so a false return
// leaves the account, windows and buffs as they were.
bool CloudRestore::Restore() {
    GameBase* root = GameBase::Instance();
    Battle* battle = Battle::Instance();
    if (!root || !root->Account || !battle) return false;
    const std::optional<std::string> text = DurableFile::Read(GameDataManager::FileCloudLocalPath());
    if (!text) {
        kw::Log::Error("The downloaded cloud save cannot be read again");
        return false;
    }
    // The save in play is written once more and kept before anything replaces it.
    if (LoginHolder* login = root->LoginHolder.Get()) login->Save();
    if (PlayerSettings::KeepOldSave().empty()) {
        kw::Log::Error("The save in play could not be kept; the cloud save is not loaded");
        return false;
    }
    AccountDataExtend::AccountPtr cloud = AccountDataExtend::LoadByStr(*text);
    if (!cloud) return false;
    UIManager::Instance()->CloseAllUI();
    battle->Buffs.clear();
    root->Account = std::move(cloud);
    // Saved again at once, so the stored save is the cloud account and not the one just replaced.
    if (LoginHolder* login = root->LoginHolder.Get()) login->Save();
    kw::Log::Info("The cloud save is loaded; the game goes on with it");
    battle->StartBattle();
    return true;
}

// Both parameters are copies because the routine outlives the call that started it; CloudSaveUI
// passes a record it only has by reference.
kw::Routine CloudRestore::Download(kw::CloudSaveRecord record, Done done) {
    const std::string path = GameDataManager::FileCloudLocalPath();
    std::error_code ec;
    std::filesystem::remove(path, ec);  // what is there afterwards came from this download
    // The store refuses a URL outside the cloud location in use, so a record cannot point
    // the download elsewhere.
    co_await GameDataManager::Instance()->DownLoadFile(record.fileUrl, path);
    UIManager::CloseUI<WaitingUI>();
    // No result of the fetch is looked at, so a missing file is how a failure shows.
    if (!std::filesystem::exists(path, ec)) {
        if (done) done(Outcome::Failed, Tr("CloudSave.DownloadFailed"));
        co_return;
    }
    std::string why;
    // Decoded for the check and the right-hand column only; it is freed with the routine, and
    // Restore decodes the file anew.
    std::unique_ptr<RpcData::Account> cloud = ReadDownloaded(&why);
    if (!cloud) {
        if (done) done(Outcome::Damaged, Tr("CloudSave.Damaged"));
        co_return;
    }
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) co_return;
    CommonConfirmUI* ask = UIManager::OpenUI<CommonConfirmUI>();
    if (!ask) co_return;
    // Both answers copy done, as the dialog outlives this routine. Returning true lets the dialog
    // close itself.
    ask->SetupDialog(
        Tr("CloudSave.Ask"),
        [done] {
            const bool ok = Restore();
            if (done) done(ok ? Outcome::Restored : Outcome::Failed, ok ? "" : Tr("CloudSave.RestoreFailed"));
            // The restore closed every window, this one too.
            return !ok;
        },
        [done] {
            if (done) done(Outcome::Declined, "");
            return true;
        });
    ShowColumns(ask, "<color=#2F6B55>" + Tr("CloudSave.Here") + "</color>\n" + Describe(*root->Account),
                "<color=#2F6B55>" + Tr("CloudSave.Cloud") + "</color>\n" + Describe(*cloud));
}

}  // namespace kindwater
