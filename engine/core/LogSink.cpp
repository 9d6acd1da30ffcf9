#include "engine/core/LogSink.h"

#include <ctime>

namespace kw {

void StderrSink::Write(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()), message.data());
}

FileSink::FileSink(const std::string& path) { m_file = std::fopen(path.c_str(), "a"); }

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
    std::fprintf(m_file, "%s [%s] %.*s\n", stamp, Log::LevelName(level), static_cast<int>(message.size()),
                 message.data());
    std::fflush(m_file);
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
