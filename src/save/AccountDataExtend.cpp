/*
 * Brings an account record into play, from a save file, from text or with starting values, and
 * makes it fit for the game. Load tries the save and then its backup; each goes through
 * DecodeSave, which refuses a failed check and remembers the buff order in s_loadedBuffOrder. An
 * accepted record then passes through PutInOrder, which clamps values, applies the settings and
 * resets the advert counters on a new day. BuffsInGainedOrder later joins the remembered order
 * with an account's buffs, so it reflects the latest successful load and not necessarily the
 * account passed in.
 */
#include "src/save/AccountDataExtend.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "src/audio/AudioManager.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/core/GameBase.h"
#include "src/save/AccountCodec.h"
#include "src/save/DurableFile.h"
#include "src/save/GameDataManager.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {
int64_t NowMs() { return MathG::ConvertDateTimeToLong(kw::Clock::Now()); }

// 366 days make 31,622,400,000 ms, which does not fit 32 bits; the int64_t on the first factor
// keeps the product from overflowing.
constexpr int64_t kLatestAheadMs = int64_t{366} * 24 * 3600 * 1000;

// The report is stored before the callback runs, so a handler can already read LastCorruptSave.
void ReportCorrupt(const AccountDataExtend::CorruptSave& report) {
    AccountDataExtend::LastCorruptSave = report;
    if (AccountDataExtend::OnCorruptSave) AccountDataExtend::OnCorruptSave(report);
    GameDataManager::Notice(report.restoredFromBackup ? "Notice.SaveRestored" : "Notice.SaveCorrupt");
}
}  // namespace

// Leaves the remembered buff order alone and clamps nothing, unlike the loading paths. A record
// without a check is accepted; bytes that do not parse come back as the null account.
AccountDataExtend::AccountPtr AccountDataExtend::Decode(std::span<const uint8_t> bytes) {
    auto decoded = AccountCodec::Decode(bytes);
    if (decoded.integrity == AccountCodec::Integrity::Wrong) return nullptr;
    return std::move(decoded.account);
}

// Clamping comes first because LoadAds converts adsdate to a calendar date, which needs the value
// in range.
void AccountDataExtend::PutInOrder(RpcData::Account& account) {
    ClampValues(account);
    InitSetting(account);
    LoadSetting(account);
    LoadAds(account);
}

AccountDataExtend::AccountPtr AccountDataExtend::DecodeSave(std::span<const uint8_t> bytes, const std::string& path) {
    auto decoded = AccountCodec::Decode(bytes);
    // Tested before the integrity, since bytes that do not parse leave it at Missing, which is
    // accepted further down.
    if (!decoded.account) {
        kw::Log::Error("Save ", path, " deciphers but is not an account record");
        return nullptr;
    }
    if (decoded.integrity == AccountCodec::Integrity::Wrong) {
        kw::Log::Error("Save ", path, " fails its integrity check: it was damaged after it was written");
        return nullptr;
    }
    if (decoded.integrity == AccountCodec::Integrity::Missing)
        kw::Log::Info("Save ", path, " has no integrity check (an older build wrote it); the next save adds one");
    // Replaced only once the record is accepted, so a refused save never leaves its order behind
    // for the backup's account.
    s_loadedBuffOrder = std::move(decoded.buffOrder);
    return std::move(decoded.account);
}

AccountDataExtend::AccountPtr AccountDataExtend::Load(const std::string& title) {
    // Without this, a load that finds nothing would leave the order of the account loaded before
    // it.
    s_loadedBuffOrder.clear();
    GameDataManager& store = *GameDataManager::Instance();
    const std::string path = GameDataManager::SaveFilePath(title);
    const std::string backup = path + ".bak";
    GameDataManager::Bytes bytes;

    const auto state = store.LoadFile(path, bytes);
    if (state == GameDataManager::FileState::Decoded) {
        if (auto account = DecodeSave(bytes, path)) {
            kw::Log::Info("读取成功:", title);
            // Kept as it loaded, re-encoded with its check: the backup only ever holds a save
            // that passed it.
            store.KeepBackupOnFirstSave(title, store.xs.Encrypt(GameDataManager::AsBytes(
                                                   AccountCodec::Encode(*account, s_loadedBuffOrder))));
            store.SetLastGood(title, path);
            // Runs after the backup is taken, so clamped values and the counter reset do not reach
            // the backup.
            PutInOrder(*account);
            return account;
        }
    }

    CorruptSave report;
    // Also true when the file deciphered but DecodeSave refused the record: the state is still
    // Decoded, and control fell through to here.
    const bool corrupt = state != GameDataManager::FileState::Missing;
    if (corrupt) {
        // The unusable file leaves the save's path before the backup is tried. An empty result
        // means it could not be moved, and loading goes on all the same.
        report.movedTo = GameDataManager::MoveAside(path);
        if (!report.movedTo.empty()) kw::Log::Warning("The undecodable save was moved aside as ", report.movedTo);
    } else if (!DurableFile::Exists(backup)) {
        kw::Log::Info("数据为空:", title);
        return nullptr;
    } else {
        // A sync tool or a slip may have taken the file; the backup is the player's progress.
        kw::Log::Warning("Save ", path, " is missing but its backup is there");
    }

    kw::Log::Warning("Trying the backup ", backup);
    // The buffer may still hold the refused save.
    bytes.clear();
    if (store.LoadFile(backup, bytes) == GameDataManager::FileState::Decoded) {
        if (auto account = DecodeSave(bytes, backup)) {
            kw::Log::Warning("读取成功:", title, " (from the backup ", backup, ")");
            store.SetLastGood(title, backup);
            report.restoredFromBackup = true;
            // A save that was merely missing is not reported as corrupt: the player gets a notice,
            // but OnCorruptSave is not called and LastCorruptSave stays as it was.
            if (corrupt) ReportCorrupt(report);
            else GameDataManager::Notice("Notice.SaveFromBackup");
            PutInOrder(*account);
            return account;
        }
    }
    if (DurableFile::Exists(backup))
        kw::Log::Error("The backup ", backup, " does not decode either; a new account will be made");
    else
        kw::Log::Error("There is no backup of save ", title, "; a new account will be made");
    // restoredFromBackup is still false here, which selects the Notice.SaveCorrupt message.
    if (corrupt) ReportCorrupt(report);
    return nullptr;
}

// Text has no file behind it, so a failure just returns null: no backup is tried and no corrupt
// save is reported.
AccountDataExtend::AccountPtr AccountDataExtend::LoadByStr(std::string_view text) {
    s_loadedBuffOrder.clear();
    const auto bytes = GameDataManager::Instance()->StringToByte(text);
    if (!bytes) return nullptr;
    auto account = DecodeSave(*bytes, "text");
    if (!account) return nullptr;
    PutInOrder(*account);
    return account;
}

AccountDataExtend::AccountPtr AccountDataExtend::MakeAccount() {
    auto account = std::make_unique<RpcData::Account>();
    // Sign-extended: a negative id keeps its top 32 bits set.
    account->set_uid(static_cast<uint64_t>(static_cast<int64_t>(GameBase::MakeUid())));
    (*account->mutable_resources())[RpcData::ResType_power] = 20000;
    (*account->mutable_ads())[0] = 0;
    (*account->mutable_ads())[1] = 0;
    account->set_adsdate(NowMs());
    account->set_savetime(NowMs());
    InitSetting(*account);
    LoadSetting(*account);
    account->set_first(true);
    return account;
}

// The codes are matched exactly, in upper case; an empty or other code gives EN.
RpcData::LanguageType AccountDataExtend::LanguageForRegion(std::string_view region) {
    if (region == "CN") return RpcData::CN;
    if (region == "JP") return RpcData::JP;
    if (region == "TW" || region == "HK") return RpcData::TCN;
    return RpcData::EN;
}

// Does nothing when a setting exists, so it can be called repeatedly without losing the player's
// choices. Without a GameBase the region is empty, which gives EN, and the language is stored but
// not applied.
void AccountDataExtend::InitSetting(RpcData::Account& account) {
    if (account.has_setting()) return;
    GameBase* root = GameBase::Instance();
    RpcData::Setting* setting = account.mutable_setting();
    setting->set_audio(AudioManager::kDefaultAudioVolume);
    setting->set_music(AudioManager::kDefaultMusicVolume);
    setting->set_fps(true);
    setting->set_shock(false);
    setting->set_language(LanguageForRegion(root ? root->GetCountry() : std::string()));
    if (root) root->ChangeLanguage(setting->language());
}

void AccountDataExtend::LoadSetting(RpcData::Account& account) {
    if (!account.has_setting()) InitSetting(account);
    // The saved language is the player's: applied on every load, not only to a new setting.
    if (GameBase* root = GameBase::Instance()) root->ChangeLanguage(account.setting().language());
    AudioManager::Instance()->SetMusicVolume(account.setting().music());
    AudioManager::Instance()->SetAudioVolume(account.setting().audio());
}

// Saved on 31 May and loaded on 1 June, the month is greater and the counters reset although the
// day is smaller. Saved on 20 May with the clock now at 10 May, no field is greater and they stay.
void AccountDataExtend::LoadAds(RpcData::Account& account) {
    const kw::DateTime now = kw::Clock::Now();
    const kw::DateTime stored = MathG::ConvertLongToDateTime(account.adsdate());
    // Field by field, not whole dates: a stored date later than today resets only when one
    // of its fields is smaller than today's.
    if (now.year > stored.year || now.month > stored.month || now.day > stored.day) {
        // Storing the current time makes later loads on the same day leave the counters alone.
        account.set_adsdate(MathG::ConvertDateTimeToLong(now));
        (*account.mutable_ads())[0] = 0;
        (*account.mutable_ads())[1] = 0;
    }
}

// An existing setting keeps its values and is only applied again.
void AccountDataExtend::ReInitData(RpcData::Account& account) {
    InitSetting(account);
    LoadSetting(account);
}

void AccountDataExtend::InitAdsData(RpcData::Account&) {}

// Changes the account in place, and values already in range are neither altered nor logged. The
// bag is handled last, by MergeBag.
void AccountDataExtend::ClampValues(RpcData::Account& account) {
    // Times: from the epoch to a year ahead of now. Further out, the calendar conversion
    // overflows and the power for the time away does too; a clock set back stays in range.
    const int64_t latest = NowMs() + kLatestAheadMs;
    auto clampTime = [latest](const char* name, int64_t value) {
        const int64_t clamped = std::clamp<int64_t>(value, 0, latest);
        if (clamped != value) kw::Log::Warning("Save: ", name, " ", value, " is out of range; set to ", clamped);
        return clamped;
    };
    account.set_savetime(clampTime("saveTime", account.savetime()));
    account.set_adsdate(clampTime("adsDate", account.adsdate()));

    // Power and every other stock never go below zero; merits may.
    for (auto& [type, amount] : *account.mutable_resources())
        if (type != RpcData::ResType_merits && amount < 0) {
            kw::Log::Warning("Save: resource ", type, " was ", amount, "; set to 0");
            amount = 0;
        }
    for (auto& [kind, count] : *account.mutable_ads())
        if (count < 0) {
            kw::Log::Warning("Save: advert counter ", kind, " was ", count, "; set to 0");
            count = 0;
        }

    for (auto& [id, seconds] : *account.mutable_buffs()) {
        const BuffCfg* cfg = ConfigManager::GetConfigByID<BuffCfg>(id);
        // A negative table time is raised to 0, because std::clamp needs its upper bound not to be
        // below the lower one. A buff with 900 s saved and a table time of 600 is cut to 600; one
        // the table does not know keeps any time that is not negative.
        const int32_t longest = cfg ? std::max(cfg->Time, 0) : std::numeric_limits<int32_t>::max();
        const int32_t clamped = std::clamp(seconds, 0, longest);
        if (clamped != seconds) {
            kw::Log::Warning("Save: buff ", id, " had ", seconds, " s left; set to ", clamped);
            seconds = clamped;
        }
    }

    MergeBag(account);
}

// Works in two stages: the loop adds repeats to the first entry of their id and notes in keep
// which indices stay, then the bag is rebuilt from those. Entries a:2, b:0, a:3 and an unknown z:4
// end as the single stack a:5, with one merged, one empty and one unknown.
void AccountDataExtend::MergeBag(RpcData::Account& account) {
    auto& items = *account.mutable_items();
    // Without an item table (a tool, a test without content) no id can be judged unknown.
    const bool tableLoaded = !ConfigManager::GetConfigList<ItemCfg>().empty();
    std::unordered_map<std::string, int> stackOf;
    // The cap limits only the memory set aside up front; a larger bag still fits, as the map
    // grows.
    stackOf.reserve(static_cast<size_t>(std::min(items.size(), 1024)));
    std::vector<int> keep;
    int merged = 0, empty = 0, unknown = 0;
    for (int i = 0; i < items.size(); ++i) {
        RpcData::Item& item = *items.Mutable(i);
        if (tableLoaded && !ConfigManager::GetConfigByID<ItemCfg>(item.id())) {
            ++unknown;
            continue;
        }
        // Holds the index of each id's first entry. Nothing is removed from items during the loop,
        // so the indices stay good until the rebuild.
        const auto [it, first] = stackOf.try_emplace(item.id(), i);
        if (first) {
            keep.push_back(i);
            continue;
        }
        // One stack per id: the counts add up, saturating rather than wrapping.
        RpcData::Item& stack = *items.Mutable(it->second);
        // Added in 64 bits, with negative counts taken as 0: 2,000,000,000 + 500,000,000 is stored
        // as 2,147,483,647, and -3 + 5 gives 5.
        const int64_t sum = int64_t{std::max(stack.num(), 0)} + std::max(item.num(), 0);
        stack.set_num(static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
        ++merged;
    }
    // Emptiness is judged only after merging, since a first entry of 0 may have gained from a
    // later one: a:0 then a:4 is kept as a:4.
    std::erase_if(keep, [&](int i) {
        if (items.Get(i).num() > 0) return false;
        ++empty;
        return true;
    });
    // An orderly bag is left untouched, without a rebuild.
    if (merged == 0 && empty == 0 && unknown == 0) return;
    google::protobuf::RepeatedPtrField<RpcData::Item> kept;
    kept.Reserve(static_cast<int>(keep.size()));
    // Swapping moves each item over instead of copying it. The indices in keep ascend, so the
    // stacks stay in the order in which their ids first appeared.
    for (int i : keep) kept.Add()->Swap(items.Mutable(i));
    items.Swap(&kept);
    if (merged) kw::Log::Warning("Save: ", merged, " bag entries repeated an item's id and were added to its stack");
    if (empty) kw::Log::Warning("Save: ", empty, " bag stacks held nothing and were removed");
    if (unknown) kw::Log::Warning("Save: ", unknown, " bag entries name items the tables do not know and were removed");
}

std::vector<std::pair<std::string, int32_t>> AccountDataExtend::BuffsInGainedOrder(const RpcData::Account& account) {
    std::vector<std::pair<std::string, int32_t>> out;
    const auto& buffs = account.buffs();
    out.reserve(buffs.size());
    std::unordered_set<std::string_view> placed;
    // Remembered ids that the account no longer has are skipped, and placed stops an id from being
    // listed twice.
    for (const std::string& id : s_loadedBuffOrder)
        if (const auto it = buffs.find(id); it != buffs.end() && placed.insert(it->first).second)
            out.emplace_back(it->first, it->second);
    const size_t named = out.size();
    for (const auto& [id, seconds] : buffs)
        if (!placed.contains(id)) out.emplace_back(id, seconds);
    // Only the buffs the remembered order did not name are sorted. Pairs compare by id first and
    // map keys are unique, so the seconds never decide. With c remembered and a and b not, the
    // result is c, a, b.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(named), out.end());
    return out;
}

}  // namespace kindwater
