/*
 * Hands each call straight to the matching system call and returns its result, leaving errno as
 * the call set it for DurableFile to read. Nothing is retried here: an interrupted write comes
 * back as -1, and WriteAll repeats it.
 */
#include "src/save/FileCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kindwater {

int FileCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileCalls::DataSync(int fd) { return ::fdatasync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileCalls::Exchange(const char* a, const char* b) { return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE); }
int FileCalls::Truncate(int fd, off_t size) { return ::ftruncate(fd, size); }
// A failed fstat gives -1. Swap accepts only a count of 1, so it then drops the spare and makes a
// new one.
int FileCalls::LinkCount(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<int>(st.st_nlink) : -1;
}
int FileCalls::OpenDirectory(const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
int FileCalls::SyncDirectory(int fd) { return ::fsync(fd); }
int FileCalls::Unlink(const char* path) { return ::unlink(path); }

FileCalls& FileCalls::System() {
    static FileCalls calls;
    return calls;
}

}  // namespace kindwater
