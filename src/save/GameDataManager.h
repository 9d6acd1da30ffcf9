#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    bool SaveBytes(std::span<const uint8_t> bytes, const std::string& name);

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
    std::optional<Bytes> StringToByte(std::string_view text) const { return xs.DecryptBytes(text); }

    void Delete(const std::string& name);

    // Fetches an http(s) URL into localPath, which must lie inside the data directory; one
    // read per frame. Any failure is logged, removes the partial file and clears IsLoadingCloud.
    kw::Routine DownLoadFile(std::string url, std::string localPath);

    // The bytes of value in order, without every byte equal to cut.
    static Bytes ByteCut(std::span<const uint8_t> value, uint8_t cut);

    // The save `name` decoded at start-up: the first save of this run keeps it as
    // name + ".dat.bak" before replacing it, so a bad write cannot take the last good save.
    void KeepBackupOnFirstSave(const std::string& name);
    // Renames an undecodable file to path + ".corrupt-<local timestamp>"; the new path, or
    // empty when it could not be moved.
    static std::string MoveAside(const std::string& path);

    static std::span<const uint8_t> AsBytes(std::string_view s) {
        return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
    }

private:
    friend class Singleton<GameDataManager>;
    friend struct std::default_delete<GameDataManager>;
    GameDataManager() = default;

    std::set<std::string> m_backupPending;
};

}  // namespace kindwater
