/*
 * Keeps cloud-save records as pairs of files in a CloudStore: a .dat file with the game data and a
 * .json file with the fields, both named by the record's id. The static methods ending in On do
 * the work on a given store. Those ending in Now call them directly and block the caller, while
 * List, Upload, Delete and Download hand them to ServiceWorker and answer through a callback on
 * the main thread. Uploading and deleting order their steps around the .json file, since that file
 * alone makes a record appear in a listing.
 */
#include "engine/services/StoreCloudSaveService.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/services/ServiceWorker.h"

namespace kw {
namespace fs = std::filesystem;
namespace {

const char* kNoLocation = "no cloud location is set (give --cloud DIR|URL or set it in the settings)";

// Makes 24 hex digits: 16 from all 64 bits of the first draw and 8 from the low half of the
// second. The lowest four bits come first, so a first draw ending in 0x1f starts the id with "f1".
std::string NewObjectId() {
    static std::mt19937_64 draws{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string id;
    uint64_t a = draws(), b = draws();
    for (int i = 0; i < 16; ++i) id.push_back(hex[(a >> (i * 4)) & 15]);
    for (int i = 0; i < 8; ++i) id.push_back(hex[(b >> (i * 4)) & 15]);
    return id;
}

// Ids name files of the cloud: only what the service itself makes is accepted.
bool ValidId(const std::string& id) {
    // No dot or slash passes, so an id taken from a listing or a record cannot lead out of Folder.
    // The cast is needed because std::isalnum is undefined for negative char values.
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

std::string DataPath(const std::string& id) { return std::string(StoreCloudSaveService::Folder) + "/" + id + ".dat"; }
std::string FieldsPath(const std::string& id) { return std::string(StoreCloudSaveService::Folder) + "/" + id + ".json"; }

// Reads one field leniently: a missing key, a wrong type or a j that is not an object gives the
// fallback. A number such as 3.5 counts as a wrong type for an integer field.
template <class T>
T Field(const nlohmann::json& j, const char* key, T fallback) {
    if (!j.is_object()) return fallback;
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else {
        return it->is_number_integer() ? it->template get<T>() : fallback;
    }
}

// Writes to a .part file beside the target, syncs it and then renames it over the target, so a
// failed write leaves the earlier file as it was. Empty input skips the loop and gives an empty
// file.
CloudError WriteLocalFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".part";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {CloudError::Storage, "cannot create " + tmp + ": " + std::strerror(errno)};
    size_t done = 0;
    while (done < bytes.size()) {
        // One write may take fewer bytes than asked: of 10 bytes it may take 6, and the next pass
        // offers the other 4.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    const std::string why = std::strerror(errno);
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return {CloudError::Storage, "cannot write " + path + ": " + why};
    }
    return {};
}

}  // namespace

// The id, file size and address are not set here; UploadOn fills them once the record is stored.
CloudSaveRecord CloudSaveService::Create(std::string name, std::string summary, int64_t modifiedAt, int64_t playedTime,
                                         int64_t progressValue, std::string gameFilePath) {
    CloudSaveRecord r;
    r.name = std::move(name);
    r.summary = std::move(summary);
    r.modifiedAt = modifiedAt;
    r.playedTime = playedTime;
    r.progressValue = progressValue;
    r.gameFilePath = std::move(gameFilePath);
    return r;
}

namespace {
std::unique_ptr<CloudSaveService>& Slot() {
    static std::unique_ptr<CloudSaveService> s;
    return s;
}
}  // namespace

CloudSaveService& CloudSaveService::Instance() {
    auto& s = Slot();
    // Made on first use. The lambda looks up the active location at each call, so a changed
    // location applies from the next operation on.
    if (!s)
        s = std::make_unique<StoreCloudSaveService>(
            [] { return std::shared_ptr<CloudStore>(CloudStore::For(CloudLocation::Active())); });
    return *s;
}

// Destroys the former service, so references got earlier from Instance() are no longer valid.
// Passing null makes the next Instance() build the default again.
void CloudSaveService::Replace(std::unique_ptr<CloudSaveService> service) { Slot() = std::move(service); }

std::unique_ptr<CloudSaveService> CloudSaveService::OnStore(std::shared_ptr<CloudStore> store) {
    return std::make_unique<StoreCloudSaveService>([store] { return store; });
}

StoreCloudSaveService::StoreCloudSaveService(StoreSource source) : m_source(std::move(source)) {}

// Touches error only when there is no store, so callers start with a fresh CloudError.
std::shared_ptr<CloudStore> StoreCloudSaveService::Store(CloudError& error) const {
    std::shared_ptr<CloudStore> store = m_source ? m_source() : nullptr;
    if (!store) error = {CloudError::NotConfigured, kNoLocation};
    return store;
}

CloudError StoreCloudSaveService::ListOn(CloudStore& store, std::vector<CloudSaveRecord>& records) {
    records.clear();
    std::vector<std::string> names;
    if (CloudError e = store.List(Folder, names)) return e;
    for (const std::string& name : names) {
        // Skips the .dat files and a bare ".json"; "ab12.json" gives the id "ab12".
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        const std::string id = name.substr(0, name.size() - 5);
        if (!ValidId(id)) continue;
        std::string text;
        CloudError e = store.Get(FieldsPath(id), text);
        if (e.code == CloudError::NotFound) continue;  // deleted while we listed
        if (e) return e;
        // Fields that do not parse, or of the wrong kind, read as empty: the record is still
        // listed, so the next upload's one-record rule removes it.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        CloudSaveRecord r;
        r.objectId = id;
        r.name = Field(j, "name", std::string());
        r.summary = Field(j, "summary", std::string());
        r.modifiedAt = Field(j, "modifiedAt", int64_t{0});
        r.playedTime = Field(j, "playedTime", int64_t{0});
        r.progressValue = Field(j, "progressValue", int64_t{0});
        r.fileSize = Field(j, "fileSize", int64_t{0});
        r.fileUrl = store.UrlOf(DataPath(id));
        records.push_back(std::move(r));
    }
    // Newest first; records with equal times keep the order the store listed them in.
    std::stable_sort(records.begin(), records.end(),
                     [](const CloudSaveRecord& a, const CloudSaveRecord& b) { return a.modifiedAt > b.modifiedAt; });
    return {};
}

CloudError StoreCloudSaveService::UploadOn(CloudStore& store, CloudSaveRecord& record) {
    std::ifstream in(record.gameFilePath, std::ios::binary);
    if (!in) return {CloudError::Storage, "cannot read the game file " + record.gameFilePath};
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    // A fresh id each time means that uploading the same record again adds a second one and
    // overwrites nothing.
    const std::string id = NewObjectId();
    // The game file first, the fields last: the record is listed only once both are whole.
    if (CloudError e = store.Put(DataPath(id), bytes)) return e;
    const nlohmann::json j = {{"name", record.name},
                              {"summary", record.summary},
                              {"modifiedAt", record.modifiedAt},
                              {"playedTime", record.playedTime},
                              {"progressValue", record.progressValue},
                              {"fileSize", static_cast<int64_t>(bytes.size())}};
    if (CloudError e = store.Put(FieldsPath(id), j.dump(2))) {
        // The result of this removal is ignored: the caller gets the error of the failed Put.
        store.Remove(DataPath(id));
        return e;
    }
    // Changed only after both files are stored, so a failed upload leaves the caller's record as
    // it was.
    record.objectId = id;
    record.fileSize = static_cast<int64_t>(bytes.size());
    record.fileUrl = store.UrlOf(DataPath(id));
    return {};
}

CloudError StoreCloudSaveService::DeleteOn(CloudStore& store, const CloudSaveRecord& record) {
    if (!ValidId(record.objectId)) return {CloudError::NotFound, "the record has no cloud id"};
    // The fields first: a deletion cut half way leaves no half record in the listing.
    if (CloudError e = store.Remove(FieldsPath(record.objectId))) return e;
    return store.Remove(DataPath(record.objectId));
}

CloudError StoreCloudSaveService::DownloadOn(CloudStore& store, const CloudSaveRecord& record,
                                             const std::string& localPath) {
    if (!ValidId(record.objectId)) return {CloudError::NotFound, "the record has no cloud id"};
    std::string bytes;
    if (CloudError e = store.Get(DataPath(record.objectId), bytes)) return e;
    // A fileSize of 0, as read from a missing field, skips the check. With fileSize 500 and 300
    // bytes received, BadData is returned before the local file is touched.
    if (record.fileSize > 0 && static_cast<int64_t>(bytes.size()) != record.fileSize)
        return {CloudError::BadData, "the cloud record's file has " + std::to_string(bytes.size()) + " of " +
                                         std::to_string(record.fileSize) + " bytes"};
    return WriteLocalFile(localPath, bytes);
}

CloudError StoreCloudSaveService::ListNow(std::vector<CloudSaveRecord>& records) {
    CloudError e;
    auto store = Store(e);
    return store ? ListOn(*store, records) : e;
}
CloudError StoreCloudSaveService::UploadNow(CloudSaveRecord& record) {
    CloudError e;
    auto store = Store(e);
    return store ? UploadOn(*store, record) : e;
}
CloudError StoreCloudSaveService::DeleteNow(const CloudSaveRecord& record) {
    CloudError e;
    auto store = Store(e);
    return store ? DeleteOn(*store, record) : e;
}
CloudError StoreCloudSaveService::DownloadNow(const CloudSaveRecord& record, const std::string& localPath) {
    CloudError e;
    auto store = Store(e);
    return store ? DownloadOn(*store, record, localPath) : e;
}

void StoreCloudSaveService::List(ListDone done) {
    struct Result {
        CloudError error;
        std::vector<CloudSaveRecord> records;
    };
    // Shared by both closures: the worker fills it and the callback reads it afterwards. Neither
    // closure holds this, so the service may be replaced while the job waits.
    auto result = std::make_shared<Result>();
    // Looked up here on the main thread, not in the job. With no store the job is still queued, so
    // the error also arrives through done in a later pump.
    auto store = Store(result->error);
    ServiceWorker::Run(
        [store, result] {
            if (store) result->error = ListOn(*store, result->records);
        },
        [done, result] {
            if (done) done(result->error, result->records);
        });
}

void StoreCloudSaveService::Upload(CloudSaveRecord record, RecordDone done) {
    struct Result {
        CloudError error;
        CloudSaveRecord record;
    };
    auto result = std::make_shared<Result>();
    result->record = std::move(record);
    auto store = Store(result->error);
    ServiceWorker::Run(
        [store, result] {
            if (store) result->error = UploadOn(*store, result->record);
        },
        [done, result] {
            if (done) done(result->error, result->record);
        });
}

void StoreCloudSaveService::Delete(CloudSaveRecord record, Done done) {
    auto error = std::make_shared<CloudError>();
    auto store = Store(*error);
    // The record is captured by value because the job may run after this call has returned.
    ServiceWorker::Run(
        [store, error, record] {
            if (store) *error = DeleteOn(*store, record);
        },
        [done, error] {
            if (done) done(*error);
        });
}

void StoreCloudSaveService::Download(CloudSaveRecord record, std::string localPath, Done done) {
    auto error = std::make_shared<CloudError>();
    auto store = Store(*error);
    ServiceWorker::Run(
        [store, error, record, localPath] {
            if (store) *error = DownloadOn(*store, record, localPath);
        },
        [done, error] {
            if (done) done(*error);
        });
}

}  // namespace kw
