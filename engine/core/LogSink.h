#pragma once
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace kw {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

class StderrSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

// Appends to a file, one line per message with a local timestamp. A file that would grow past
// maxBytes is rotated first: path becomes path.1, path.1 becomes path.2 ..., and only the
// newest keep old files stay.
class FileSink final : public LogSink {
public:
    static constexpr long kMaxBytes = 4L << 20;
    static constexpr int kKeep = 3;

    explicit FileSink(const std::string& path, long maxBytes = kMaxBytes, int keep = kKeep);
    ~FileSink() override;
    bool IsOpen() const { return m_file != nullptr; }
    void Write(LogLevel level, std::string_view message) override;

private:
    void Rotate();

    std::string m_path;
    long m_maxBytes;
    int m_keep;
    long m_size = 0;
    std::FILE* m_file = nullptr;
};

// Keeps every message, for tests.
class CaptureSink final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    void Write(LogLevel level, std::string_view message) override;
    const std::vector<Entry>& entries() const { return m_entries; }
    bool Contains(LogLevel level, std::string_view part) const;
    int Count(LogLevel level, std::string_view part = {}) const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace kw
