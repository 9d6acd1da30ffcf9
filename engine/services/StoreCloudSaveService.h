#pragma once
#include <functional>
#include <memory>

#include "engine/services/CloudSaveService.h"

namespace kw {

// The cloud-save record service stand-in on the files of a cloud location (see
// CloudSaveService for the layout).
class StoreCloudSaveService : public CloudSaveService {
public:
    // Gives the store at each call, on the main thread; null means no location is set.
    using StoreSource = std::function<std::shared_ptr<CloudStore>()>;
    explicit StoreCloudSaveService(StoreSource source);

    void List(ListDone done) override;
    void Upload(CloudSaveRecord record, RecordDone done) override;
    void Delete(CloudSaveRecord record, Done done) override;
    void Download(CloudSaveRecord record, std::string localPath, Done done) override;

    CloudError ListNow(std::vector<CloudSaveRecord>& records) override;
    CloudError UploadNow(CloudSaveRecord& record) override;
    CloudError DeleteNow(const CloudSaveRecord& record) override;
    CloudError DownloadNow(const CloudSaveRecord& record, const std::string& localPath) override;

    static constexpr const char* Folder = "records";

private:
    static CloudError ListOn(CloudStore& store, std::vector<CloudSaveRecord>& records);
    static CloudError UploadOn(CloudStore& store, CloudSaveRecord& record);
    static CloudError DeleteOn(CloudStore& store, const CloudSaveRecord& record);
    static CloudError DownloadOn(CloudStore& store, const CloudSaveRecord& record, const std::string& localPath);
    // The store, or null and the error to answer.
    std::shared_ptr<CloudStore> Store(CloudError& error) const;

    StoreSource m_source;
};

}  // namespace kw
