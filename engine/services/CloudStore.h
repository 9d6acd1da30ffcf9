#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/CloudError.h"
#include "engine/services/CloudLocation.h"

namespace kw {

// The files of a cloud location, named by paths relative to its root ("records/ab12.json").
// Every call blocks: the services run them on their worker thread, tools call them directly.
// Writes are atomic on the cloud side: the bytes go to a temporary name first and are moved
// over the target only when complete, so a cut transfer leaves the earlier file whole.
class CloudStore {
public:
    virtual ~CloudStore() = default;

    // The file's bytes; NotFound when it is not there.
    virtual CloudError Get(const std::string& path, std::string& bytes) = 0;
    // Creates or replaces the file (and its folders).
    virtual CloudError Put(const std::string& path, const std::string& bytes) = 0;
    // Removes the file; a file that is not there is no failure.
    virtual CloudError Remove(const std::string& path) = 0;
    // The names of the files directly inside the folder (no folders, no temporary files); an
    // empty list for a folder that is not there.
    virtual CloudError List(const std::string& folder, std::vector<std::string>& names) = 0;
    // Where a file can be fetched from outside the store: a file:// URL for a folder, the
    // http(s) URL for WebDAV (without credentials; see CloudLocation::Active for those).
    virtual std::string UrlOf(const std::string& path) const = 0;
    // The location, safe for logs.
    virtual std::string Display() const = 0;

    // A test hook standing for a cut connection: the next Put sends only this many bytes of its
    // file, then breaks off. -1: no fault.
    void CutNextPutAfter(long long bytes) { m_cutAfter = bytes; }

    // The store for a location: a folder store, a WebDAV store, or null for no location.
    static std::unique_ptr<CloudStore> For(const CloudLocation& location);

protected:
    long long TakeCut() {
        const long long c = m_cutAfter;
        m_cutAfter = -1;
        return c;
    }

private:
    long long m_cutAfter = -1;
};

}  // namespace kw
