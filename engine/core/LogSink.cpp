/*
 * Sinks that write log messages to stderr, to a size-limited file, or into memory. The file sink
 * tracks the file's size itself and rotates before a write that would pass the limit. The memory
 * sink answers searches by level and substring.
 */
#include "engine/core/LogSink.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace kw {

void StderrSink::Write(LogLevel level, std::string_view message) {
    // The view need not end in a null character, so its length is passed to printf.
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()), message.data());
}

FileSink::FileSink(const std::string& path, long maxBytes, int keep) : m_path(path), m_maxBytes(maxBytes), m_keep(keep) {
    m_file = std::fopen(path.c_str(), "a");
    // Text left by an earlier run counts towards the limit.
    if (m_file && std::fseek(m_file, 0, SEEK_END) == 0) m_size = std::ftell(m_file);
}

void FileSink::Rotate() {
    if (m_file) std::fclose(m_file);
    const auto old = [&](int n) { return m_path + "." + std::to_string(n); };
    std::remove(old(m_keep).c_str());
    // Goes from oldest to newest so no file is overwritten before it has moved: with keep 3, .3 is
    // deleted, .2 becomes .3, .1 becomes .2, then the current file becomes .1.
    for (int n = m_keep - 1; n >= 1; --n) std::rename(old(n).c_str(), old(n + 1).c_str());
    if (m_keep > 0) std::rename(m_path.c_str(), old(1).c_str());
    else std::remove(m_path.c_str());
    m_file = std::fopen(m_path.c_str(), "a");
    m_size = 0;
}

FileSink::~FileSink() {
    if (m_file) std::fclose(m_file);
}

void FileSink::Write(LogLevel level, std::string_view message) {
    if (!m_file) return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    const std::string line = std::string(stamp) + " [" + Log::LevelName(level) + "] " + std::string(message) + "\n";
    const long length = static_cast<long>(line.size());
    // An empty file is not rotated, so a line longer than the limit is still written whole.
    if (m_size > 0 && m_size + length > m_maxBytes) {
        Rotate();
        if (!m_file) return;
    }
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fflush(m_file);
    m_size += length;
}

void CaptureSink::Write(LogLevel level, std::string_view message) { m_entries.push_back({level, std::string(message)}); }

bool CaptureSink::Contains(LogLevel level, std::string_view part) const { return Count(level, part) > 0; }

int CaptureSink::Count(LogLevel level, std::string_view part) const {
    int n = 0;
    for (auto& e : m_entries)
        if (e.level == level && e.message.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace kw
