#include "src/save/DurableFile.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "src/save/FileCalls.h"

namespace kindwater {
namespace {
FileCalls*& Calls() {
    static FileCalls* calls = &FileCalls::System();
    return calls;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

DurableFile::Result Failed(const char* step, const std::string& path, int error) {
    DurableFile::Result r;
    r.ok = false;
    r.step = step;
    r.error = error;
    r.path = path;
    return r;
}

// Lets go of replaced files away from the caller. The last close of a file whose name is gone
// frees its blocks, and on a disk mounted to discard freed blocks that waits on the device
// (0.4 ms on a quiet disk, several on a busy one) inside whatever call drops the file: the
// rename, were nothing else holding it. Every step of a write, its syncs included, is done
// before Write returns; only this last close happens on the releaser's own thread.
class Releaser {
public:
    static void CloseLater(int fd) {
        if (fd < 0) return;
        static Releaser* releaser = new Releaser;  // never destroyed: it may be waiting at exit
        // A forked child has no releaser thread: it closes the file itself.
        if (::getpid() != releaser->m_pid) {
            ::close(fd);
            return;
        }
        {
            std::lock_guard lock(releaser->m_mutex);
            releaser->m_fds.push_back(fd);
        }
        releaser->m_wake.notify_one();
    }

private:
    Releaser() : m_pid(::getpid()) { std::thread([this] { Run(); }).detach(); }
    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_fds.empty(); });
            const int fd = m_fds.front();
            m_fds.pop_front();
            lock.unlock();
            ::close(fd);
            lock.lock();
        }
    }
    const pid_t m_pid;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<int> m_fds;
};

// A short write is carried on from where it stopped; only an error ends it.
int WriteAll(FileCalls& calls, int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = calls.Write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}
}  // namespace

std::string DurableFile::Result::Reason() const {
    if (ok) return {};
    return std::string(step) + " " + path + ": " + std::strerror(error);
}

DurableFile::Result DurableFile::Write(const std::string& path, std::string_view contents, Sync sync) {
    FileCalls& calls = *Calls();
    const std::string temp = path + ".tmp";
    const int fd = calls.Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failed("open", temp, errno);

    int err = WriteAll(calls, fd, contents);
    const char* step = "write";
    // The data and the size it needs to be read back; the rest of the inode can wait.
    if (err == 0 && calls.DataSync(fd) != 0) {
        err = errno;
        step = "sync";
    }
    if (calls.Close(fd) != 0 && err == 0) {
        err = errno;
        step = "close";
    }
    if (err != 0) {
        calls.Unlink(temp.c_str());
        return Failed(step, temp, err);
    }
    // The file being replaced stays open across the rename, so the rename does not free it.
    const int replaced = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (calls.Rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        if (replaced >= 0) ::close(replaced);
        calls.Unlink(temp.c_str());
        return Failed("rename", path, err);
    }
    Releaser::CloseLater(replaced);
    if (sync == Sync::FileAndDirectory) {
        const std::string dir = DirectoryOf(path);
        const int dfd = calls.OpenDirectory(dir.c_str());
        if (dfd < 0) return Failed("open directory", dir, errno);
        // Some file systems cannot sync a directory and say so with EINVAL.
        const bool synced = calls.SyncDirectory(dfd) == 0 || errno == EINVAL;
        err = errno;
        calls.Close(dfd);
        if (!synced) return Failed("sync directory", dir, err);
    }
    return {};
}

DurableFile::Result DurableFile::Swap(const std::string& path, std::string_view contents) {
    FileCalls& calls = *Calls();
    const std::string temp = path + ".tmp";
    if (!Exists(path)) return Write(path, contents, Sync::FileOnly);
    // Rewritten in place, not truncated to nothing first: its pages are rewritten before
    // they ever reach the disk, so no block is allocated and none freed.
    int fd = calls.Open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Failed("open", temp, errno);
    if (calls.LinkCount(fd) != 1) {
        // A spare that is another name of the save itself must not be written over.
        calls.Close(fd);
        calls.Unlink(temp.c_str());
        fd = calls.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return Failed("open", temp, errno);
    }
    int err = WriteAll(calls, fd, contents);
    const char* step = "write";
    if (err == 0 && calls.Truncate(fd, static_cast<off_t>(contents.size())) != 0) {
        err = errno;
        step = "truncate";
    }
    if (calls.Close(fd) != 0 && err == 0) {
        err = errno;
        step = "close";
    }
    // A torn spare is never swapped in; the next swap writes it whole again.
    if (err != 0) return Failed(step, temp, err);
    if (calls.Exchange(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
            // No swap on this file system: a plain rename, still unsynced.
            if (calls.Rename(temp.c_str(), path.c_str()) == 0) return {};
            err = errno;
        }
        return Failed("rename", path, err);
    }
    return {};
}

std::optional<std::string> DurableFile::Read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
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

void DurableFile::SetCalls(FileCalls* calls) { Calls() = calls ? calls : &FileCalls::System(); }

}  // namespace kindwater
