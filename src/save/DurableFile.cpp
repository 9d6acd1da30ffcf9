#include "src/save/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace kindwater {
namespace {
DurableFile::BeforeRename& Hook() {
    static DurableFile::BeforeRename hook;
    return hook;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a directory
    ::close(fd);
    return ok;
}
}  // namespace

bool DurableFile::Write(const std::string& path, std::string_view contents) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        kw::Log::Error("Cannot write ", temp, ": ", std::strerror(errno), "; the previous file is kept");
        return false;
    }
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        kw::Log::Error("Cannot write ", temp, ": ", std::strerror(err), "; the previous file is kept");
        return false;
    }
    if (::close(fd) != 0) {
        kw::Log::Error("Cannot close ", temp, ": ", std::strerror(errno), "; the previous file is kept");
        ::unlink(temp.c_str());
        return false;
    }
    if (Hook() && !Hook()(temp)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        kw::Log::Error("Cannot replace ", path, ": ", std::strerror(errno), "; the previous file is kept");
        ::unlink(temp.c_str());
        return false;
    }
    if (!SyncDirectory(DirectoryOf(path)))
        kw::Log::Warning("Cannot sync the directory of ", path, ": ", std::strerror(errno));
    return true;
}

std::optional<std::string> DurableFile::Read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool DurableFile::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void DurableFile::SetBeforeRenameHook(BeforeRename hook) { Hook() = std::move(hook); }

}  // namespace kindwater
