#pragma once
#include <cstdint>
#include <string>

namespace kw {

// One cloud-save record of the current user: the fields the game fills when it uploads, and
// where its game file lies once uploaded.
struct CloudSaveRecord {
    std::string objectId;  // given by the service on upload; empty for a record not yet uploaded
    std::string name;
    std::string summary;
    int64_t modifiedAt = 0;     // local epoch milliseconds
    int64_t playedTime = 0;
    int64_t progressValue = 0;
    std::string gameFilePath;   // the local file uploaded with the record

    // Filled by the service for an uploaded record.
    std::string fileUrl;        // where the game file can be fetched (see CloudStore::UrlOf)
    int64_t fileSize = 0;       // bytes of the game file
};

}  // namespace kw
