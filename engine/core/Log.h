#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace kw {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

class LogSink;

// The debug log. Messages below the level are dropped; every sink gets the rest.
class Log {
public:
    template <class... Args>
    static void Info(const Args&... args) { Write(LogLevel::Info, Concat(args...)); }
    template <class... Args>
    static void Warning(const Args&... args) { Write(LogLevel::Warning, Concat(args...)); }
    template <class... Args>
    static void Error(const Args&... args) { Write(LogLevel::Error, Concat(args...)); }

    static void Write(LogLevel level, std::string_view message);
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // No sink at all: a tool that reports what it found in its own words.
    static void ClearSinks();
    // Back to a single stderr sink at level Info.
    static void Reset();
    static bool ParseLevel(std::string_view text, LogLevel& out);
    static const char* LevelName(LogLevel level);

    template <class... Args>
    static std::string Concat(const Args&... args) {
        if constexpr (sizeof...(Args) == 1 && (std::is_convertible_v<Args, std::string_view> && ...)) {
            return std::string(std::string_view(args...));
        } else {
            std::ostringstream out;
            (out << ... << args);
            return out.str();
        }
    }
};

}  // namespace kw
