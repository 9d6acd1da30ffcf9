#pragma once
#include <cerrno>

#include "src/save/FileCalls.h"

namespace kwtest {

// The system calls of a durable write, failing at one chosen step with a chosen errno, the
// way a full, read-only or broken disk does.
class FaultyFileCalls : public kindwater::FileCalls {
public:
    enum class Step { None, Open, Write, ShortWrite, Sync, Truncate, Close, Rename, OpenDirectory, SyncDirectory, DieBeforeRename };

    Step step = Step::None;
    int error = EIO;

    int Open(const char* path, int flags, mode_t mode) override {
        return step == Step::Open ? Fail() : FileCalls::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (step == Step::Write) return Fail();
        if (step == Step::ShortWrite) {
            // Part of the bytes go out, then the disk is full.
            m_shortDone = !m_shortDone;
            if (m_shortDone) return FileCalls::Write(fd, data, size > 1 ? size / 2 : size);
            return Fail();
        }
        return FileCalls::Write(fd, data, size);
    }
    int DataSync(int fd) override {
        ++dataSyncs;
        return step == Step::Sync ? Fail() : FileCalls::DataSync(fd);
    }
    int Close(int fd) override {
        const int r = FileCalls::Close(fd);
        return step == Step::Close ? Fail() : r;
    }
    int Rename(const char* from, const char* to) override {
        return step == Step::Rename || step == Step::DieBeforeRename ? Fail() : FileCalls::Rename(from, to);
    }
    int Exchange(const char* a, const char* b) override {
        ++exchanges;
        return step == Step::Rename || step == Step::DieBeforeRename ? Fail() : FileCalls::Exchange(a, b);
    }
    int Truncate(int fd, off_t size) override { return step == Step::Truncate ? Fail() : FileCalls::Truncate(fd, size); }
    int OpenDirectory(const char* path) override {
        return step == Step::OpenDirectory ? Fail() : FileCalls::OpenDirectory(path);
    }
    int SyncDirectory(int fd) override {
        ++directorySyncs;
        return step == Step::SyncDirectory ? Fail() : FileCalls::SyncDirectory(fd);
    }
    // A process that died before its rename cleans nothing up.
    int Unlink(const char* path) override { return step == Step::DieBeforeRename ? 0 : FileCalls::Unlink(path); }

    int calls = 0;  // failed ones
    int dataSyncs = 0;
    int directorySyncs = 0;
    int exchanges = 0;

private:
    int Fail() {
        ++calls;
        errno = error;
        return -1;
    }
    bool m_shortDone = false;
};

}  // namespace kwtest
