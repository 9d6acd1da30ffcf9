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

// Appends to a file, one line per message with a local timestamp.
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool IsOpen() const { return m_file != nullptr; }
    void Write(LogLevel level, std::string_view message) override;

private:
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
