#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dunmoor/friend.pb.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "src/core/Manager.h"
#include "src/save/XmlSaver.h"

namespace kindwater {

// Knows where saves live, writes and reads them, and turns a record into the wrapped text
// (the same text the cloud copies carry) and back.
class GameDataManager : public Manager<GameDataManager> {
public:
    using Bytes = XmlSaver::Bytes;

    enum class FileState { Missing, Decoded, Undecodable };

    XmlSaver xs;
    bool IsLoadingCloud = false;

    // persistent data directory + "/saves", created on every call.
    static std::string GetDataPath();
    static std::string FilePath();
    static std::string FileCloudLocalPath();
    // GetDataPath() + "/Saves/" + name + ".dat".
    static std::string SaveFilePath(const std::string& name);

    // Encodes the record and writes it crash-safely as save `name`. False (logged) when the
    // file could not be written; the previous save is then still in place.
    template <class T>
    bool Save(const T& data, const std::string& name) {
        std::string bytes;
        if (!data.SerializeToString(&bytes)) {
            kw::Log::Error("The record for save ", name, " cannot be encoded; nothing written");
            return false;
        }
        return SaveBytes(AsBytes(bytes), name);
    }
    // The account as saved (see EncodeAsSaved), with its integrity check.
    bool Save(const RpcData::Account& data, const std::string& name) { return SaveBytes(AsBytes(EncodeAsSaved(data)), name); }
    // The next save of `name` makes its rename durable too (the save on close does).
    void SyncDirectoryAtNextSave(const std::string& name) { m_saves[name].directorySynced = false; }
    // Fast headless play (a test and bench tool that runs game time many times faster than the
    // clock) still writes every once-a-second record whole and in order, but syncs it to disk
    // at most once per `wallSeconds` of real time; the first save and the save on close sync as
    // always, the others go through DurableFile::Swap. A killed game leaves the last record
    // whole; a power cut may lose the records since the last sync, or tear the file. 0, the
    // default, syncs every save.
    void PaceSyncs(double wallSeconds) { m_syncPace = wallSeconds; }
    double SyncPace() const { return m_syncPace; }
    bool SaveBytes(std::span<const uint8_t> bytes, const std::string& name);

    // The record bytes a save of the account holds: the buffs in the order they were gained
    // (BuffOrderSource) and the integrity check.
    static std::string EncodeAsSaved(const RpcData::Account& account);

    // The decoded record bytes of save `name`; empty when it is missing or does not decode.
    std::optional<Bytes> Load(const std::string& name);
    // The same for any file, telling a missing file from one that does not decode.
    FileState LoadFile(const std::string& path, Bytes& out) const;

    template <class T>
    std::string DataToString(const T& data) const {
        std::string bytes;
        if (!data.SerializeToString(&bytes)) return {};
        return xs.Encrypt(AsBytes(bytes));
    }
    // The same text a save of the account writes.
    std::string DataToString(const RpcData::Account& data) const { return xs.Encrypt(AsBytes(EncodeAsSaved(data))); }
    std::optional<Bytes> StringToByte(std::string_view text) const { return xs.DecryptBytes(text); }

    void Delete(const std::string& name);

    // Fetches an http(s) URL into localPath, which must lie inside the data directory; one
    // read per frame. Any failure is logged, removes the partial file and clears IsLoadingCloud.
    // A cloud record's file URL (CloudSaveRecord::fileUrl) works too: a file:// URL inside the
    // active cloud folder, or a URL of the active WebDAV location, sent with its credentials.
    kw::Routine DownLoadFile(std::string url, std::string localPath);

    // The bytes of value in order, without every byte equal to cut.
    static Bytes ByteCut(std::span<const uint8_t> value, uint8_t cut);

    // The save `name` decoded at start-up, as verified wrapped text: the first save of this
    // run that succeeds writes it to name + ".dat.bak" before replacing the save, so a bad
    // write cannot take the last good save. A failed save leaves it pending.
    void KeepBackupOnFirstSave(const std::string& name, std::string verifiedText);
    // Renames an undecodable file to path + ".corrupt-<local timestamp>"; the new path, or
    // empty when it could not be moved.
    static std::string MoveAside(const std::string& path);

    // Where the last good copy of save `name` lies (the file loaded at start-up or the last
    // one written); empty when there is none.
    void SetLastGood(const std::string& name, const std::string& path);
    // True while the latest save of `name` failed.
    bool SaveFailing(const std::string& name) const;
    // For a run that ends while its save fails: why, and where the last good save lies.
    // Empty when the latest save succeeded or none was tried.
    std::string SaveProblem(const std::string& name) const;

    // Told the localization term of each notice the player must see about the save: it fails
    // ("Notice.SaveFailed"), or it works again ("Notice.SaveResumed").
    static inline std::function<void(const std::string& term)> OnSaveNotice;
    static void Notice(const std::string& term);

    static std::span<const uint8_t> AsBytes(std::string_view s) {
        return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
    }

private:
    friend class Singleton<GameDataManager>;
    friend struct std::default_delete<GameDataManager>;
    GameDataManager() = default;

    struct SaveState {
        std::string pendingBackup;  // wrapped text for name + ".dat.bak", until a save succeeds
        bool failing = false;
        int failures = 0;           // in the current streak
        std::string reason;
        std::string lastGood;
        bool directorySynced = false;  // a rename of this run is durable
        std::chrono::steady_clock::time_point lastSync{};  // of the last save that reached the disk
    };

    double m_syncPace = 0;

    std::map<std::string, SaveState> m_saves;
};

}  // namespace kindwater
