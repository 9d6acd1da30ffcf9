/*
 * Stores cloud files in a local folder and also holds the factory that picks a store for a
 * location. Each call checks its relative path first, then works on the path under the root. Put
 * builds the new content under a hidden name and renames it into place, and List leaves such names
 * out, so unfinished writes do not show up as files. Failures come back as CloudError values with
 * the system's reason where one is known.
 */
#include "engine/services/FolderCloudStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/PercentEncoding.h"
#include "engine/services/WebDavCloudStore.h"

namespace kw {
namespace fs = std::filesystem;
namespace {

std::atomic<unsigned> g_tmpCounter{0};

// Keeps a path from naming anything above the root by its text. Whole components are compared, so
// "a/../b" is refused while "a..b" passes.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    for (const fs::path& part : fs::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

// A leading dot is enough, which covers the names Put makes; a file stored under a dotted name is
// therefore not listed either.
bool IsTemporaryName(const std::string& name) { return !name.empty() && name[0] == '.'; }

CloudError Storage(const std::string& what) { return {CloudError::Storage, what}; }

}  // namespace

std::unique_ptr<CloudStore> CloudStore::For(const CloudLocation& location) {
    switch (location.kind) {
        case CloudLocation::Kind::Folder: return std::make_unique<FolderCloudStore>(location.folder);
        case CloudLocation::Kind::WebDav: return std::make_unique<WebDavCloudStore>(location);
        case CloudLocation::Kind::None: break;
    }
    return nullptr;
}

FolderCloudStore::FolderCloudStore(std::string root) : m_root(std::move(root)) {}

std::string FolderCloudStore::Full(const std::string& path) const { return m_root + "/" + path; }

CloudError FolderCloudStore::Get(const std::string& path, std::string& bytes) {
    if (!SafeRelative(path)) return Storage("refused the cloud path " + path);
    const std::string full = Full(path);
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        // A path that runs through a plain file, such as "a.json/b", fails with ENOTDIR instead of
        // ENOENT; the second test makes that NotFound as well.
        if (errno == ENOENT || !fs::exists(full)) return {CloudError::NotFound, full + " is not there"};
        return Storage("cannot read " + full + ": " + std::strerror(errno));
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // The input stream is tested, not ss: copying an empty file sets the fail bit on ss, although
    // an empty file is a valid result.
    if (in.bad()) return Storage("cannot read " + full);
    // Assigned only after a full read, so the caller's string is unchanged on failure.
    bytes = ss.str();
    return {};
}

CloudError FolderCloudStore::Put(const std::string& path, const std::string& bytes) {
    // Taken before the path check, so even a refused Put uses up the test hook and the following
    // one runs normally.
    const long long cut = TakeCut();
    if (!SafeRelative(path)) return Storage("refused the cloud path " + path);
    const fs::path target = Full(path);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // An error is ignored if the folder exists after all, for instance because another program
    // made it meanwhile.
    if (ec && !fs::is_directory(target.parent_path()))
        return Storage("cannot make the folder " + target.parent_path().string() + ": " + ec.message());
    // For "records/ab12.json" this gives something like "records/.ab12.json.tmp-4711-0". It sits
    // in the target's folder because rename cannot cross file systems; process id and counter keep
    // concurrent writers on one machine apart.
    const std::string tmp = (target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                                     std::to_string(::getpid()) + "-" +
                                                     std::to_string(g_tmpCounter++)))
                                .string();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Storage("cannot create " + tmp + ": " + std::strerror(errno));
    // With 25 bytes to store, a cut of 10 writes 10 and then breaks off, while a cut of 25 or
    // more, or -1, writes them all.
    const size_t size = cut >= 0 && static_cast<size_t>(cut) < bytes.size() ? static_cast<size_t>(cut) : bytes.size();
    size_t done = 0;
    while (done < size) {
        // write may accept fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, bytes.data() + done, size - done);
        if (n <= 0) {
            // The reason is saved before close and unlink, which may overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return Storage("cannot write " + tmp + ": " + why);
        }
        done += static_cast<size_t>(n);
    }
    if (size < bytes.size()) {
        // A cut transfer: the partial temporary file stays behind, as after a crash.
        ::close(fd);
        return {CloudError::Network, "the transfer to " + m_root + " broke off after " + std::to_string(size) + " bytes"};
    }
    // The data has to reach the disk before the rename; otherwise a crash could leave the final
    // name on incomplete content.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Storage("cannot finish " + tmp + ": " + why);
    }
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Storage("cannot replace " + target.string() + ": " + why);
    }
    // Flushing the folder makes the rename itself last through a crash. By now the file is in
    // place, so a failure here does not fail the Put.
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

CloudError FolderCloudStore::Remove(const std::string& path) {
    if (!SafeRelative(path)) return Storage("refused the cloud path " + path);
    const std::string full = Full(path);
    // ENOENT counts as success, so removing the same file twice is fine.
    if (::unlink(full.c_str()) != 0 && errno != ENOENT)
        return Storage("cannot remove " + full + ": " + std::strerror(errno));
    return {};
}

CloudError FolderCloudStore::List(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    // An empty folder name stands for the root, which SafeRelative would otherwise refuse.
    if (!folder.empty() && !SafeRelative(folder)) return Storage("refused the cloud path " + folder);
    const fs::path dir = folder.empty() ? fs::path(m_root) : fs::path(Full(folder));
    std::error_code ec;
    if (!fs::exists(dir, ec)) return {};
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name)) names.push_back(name);
    }
    // An error ends the loop above and is reported here; names may then hold part of the listing.
    if (ec) return Storage("cannot list " + dir.string() + ": " + ec.message());
    return {};
}

std::string FolderCloudStore::UrlOf(const std::string& path) const { return "file://" + PercentEncoding::EncodePath(Full(path)); }

}  // namespace kw
