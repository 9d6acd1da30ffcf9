#pragma once
#include <cstddef>
#include <sys/types.h>

namespace kindwater {

// The system calls under a durable write. The game uses the plain ones; a test hands in its
// own to make any step fail the way a full or broken disk does.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int DataSync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    // Swaps two existing names at once (renameat2 with RENAME_EXCHANGE).
    virtual int Exchange(const char* a, const char* b);
    virtual int Truncate(int fd, off_t size);
    // The number of names the open file has.
    virtual int LinkCount(int fd);
    virtual int OpenDirectory(const char* path);
    virtual int SyncDirectory(int fd);
    virtual int Unlink(const char* path);

    // The plain calls.
    static FileCalls& System();
};

}  // namespace kindwater
