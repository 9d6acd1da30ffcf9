#include "src/save/FileCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kindwater {

int FileCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileCalls::DataSync(int fd) { return ::fdatasync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileCalls::OpenDirectory(const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
int FileCalls::SyncDirectory(int fd) { return ::fsync(fd); }
int FileCalls::Unlink(const char* path) { return ::unlink(path); }

FileCalls& FileCalls::System() {
    static FileCalls calls;
    return calls;
}

}  // namespace kindwater
