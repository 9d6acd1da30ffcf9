#pragma once
#include "engine/services/CloudStore.h"

namespace kw {

// A cloud location that is a local folder kept in sync by another program. A write goes to a
// hidden temporary file beside the target, is flushed to disk, then renamed over it.
class FolderCloudStore : public CloudStore {
public:
    explicit FolderCloudStore(std::string root);

    CloudError Get(const std::string& path, std::string& bytes) override;
    CloudError Put(const std::string& path, const std::string& bytes) override;
    CloudError Remove(const std::string& path) override;
    CloudError List(const std::string& folder, std::vector<std::string>& names) override;
    std::string UrlOf(const std::string& path) const override;
    std::string Display() const override { return m_root; }

private:
    std::string Full(const std::string& path) const;
    std::string m_root;
};

}  // namespace kw
