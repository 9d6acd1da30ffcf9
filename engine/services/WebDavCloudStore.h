#pragma once
#include "engine/services/CloudStore.h"

namespace kw {

// A cloud location on a WebDAV server (Nextcloud, ownCloud, rclone serve webdav) through
// libcurl: PROPFIND, GET, PUT, DELETE, MKCOL and MOVE. A write is a PUT to a temporary name in
// the target's folder, then a MOVE over the target.
class WebDavCloudStore : public CloudStore {
public:
    explicit WebDavCloudStore(CloudLocation location);

    CloudError Get(const std::string& path, std::string& bytes) override;
    CloudError Put(const std::string& path, const std::string& bytes) override;
    CloudError Remove(const std::string& path) override;
    CloudError List(const std::string& folder, std::vector<std::string>& names) override;
    std::string UrlOf(const std::string& path) const override;
    std::string Display() const override { return m_location.url; }

    // Seconds to wait for a connection, and for a stalled transfer, before failing (Timeout).
    void SetTimeouts(long connectSeconds, long stallSeconds);

private:
    struct Response;
    Response Request(const std::string& method, const std::string& url, const std::string* body,
                     const std::vector<std::string>& headers, long long cutAfter = -1);
    CloudError EnsureFolders(const std::string& path);
    CloudError Failure(const std::string& what, const Response& r) const;

    CloudLocation m_location;
    long m_connectTimeout = 15;
    long m_stallTimeout = 30;
};

}  // namespace kw
