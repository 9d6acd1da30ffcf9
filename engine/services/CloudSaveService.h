#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/CloudError.h"
#include "engine/services/CloudSaveRecord.h"
#include "engine/services/CloudStore.h"

namespace kw {

// The current user's cloud-save records. The asynchronous calls return at once and answer on
// the main thread on a later frame (ServiceWorker); the *Now calls block and are what the
// asynchronous ones run on the worker, for tools and tests.
//
// A record is two files of the cloud location: "records/<id>.dat" (the game file) and
// "records/<id>.json" (its fields). The game file is written first and the fields last, each
// atomically, and a deletion removes the fields first: a record is listed only when whole.
class CloudSaveService {
public:
    using ListDone = std::function<void(const CloudError&, const std::vector<CloudSaveRecord>&)>;
    using RecordDone = std::function<void(const CloudError&, const CloudSaveRecord&)>;
    using Done = std::function<void(const CloudError&)>;

    virtual ~CloudSaveService() = default;

    // Newest first (by modifiedAt).
    virtual void List(ListDone done) = 0;
    // Uploads the record with the bytes of its gameFilePath; the answer carries the record with
    // objectId, fileUrl and fileSize set.
    virtual void Upload(CloudSaveRecord record, RecordDone done) = 0;
    // Removes the record (by objectId); a record that is gone already is no failure.
    virtual void Delete(CloudSaveRecord record, Done done) = 0;
    // Fetches the record's game file into localPath (written atomically, created folders).
    virtual void Download(CloudSaveRecord record, std::string localPath, Done done) = 0;

    virtual CloudError ListNow(std::vector<CloudSaveRecord>& records) = 0;
    virtual CloudError UploadNow(CloudSaveRecord& record) = 0;
    virtual CloudError DeleteNow(const CloudSaveRecord& record) = 0;
    virtual CloudError DownloadNow(const CloudSaveRecord& record, const std::string& localPath) = 0;

    // A new record with these fields and no objectId.
    static CloudSaveRecord Create(std::string name, std::string summary, int64_t modifiedAt, int64_t playedTime,
                                  int64_t progressValue, std::string gameFilePath);

    // The service the game uses: the store-backed one on CloudLocation::Active(), unless
    // Replace put another in its place (a real platform service, a test double).
    static CloudSaveService& Instance();
    static void Replace(std::unique_ptr<CloudSaveService> service);
    // A store-backed service on the given store (the tool makes its own from --cloud).
    static std::unique_ptr<CloudSaveService> OnStore(std::shared_ptr<CloudStore> store);
};

}  // namespace kw
