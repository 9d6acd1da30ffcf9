/*
 * Filters log messages by level and hands those that pass to a process-wide list of sinks. The
 * state is built on first use and starts with a stderr sink, so messages are visible before any
 * setup. Level names convert both ways, from text and back.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <vector>

#include "engine/core/LogSink.h"

namespace kw {
namespace {
struct LogState {
    LogLevel level = LogLevel::Info;
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrSink>()};
    std::mutex mutex;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Off ranks above Error, so with the level at Off all three message levels are dropped.
    if (level < s.level) return;
    // Sinks run outside the lock, so one that logs or changes the sink list does not deadlock on
    // the mutex. The copied pointers keep a sink alive if it is removed meanwhile.
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
    }
    for (auto& sink : sinks) sink->Write(level, message);
}

void Log::SetLevel(LogLevel level) { State().level = level; }
LogLevel Log::Level() { return State().level; }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::ClearSinks() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.clear();
}

void Log::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.clear();
    s.sinks.push_back(std::make_shared<StderrSink>());
    s.level = LogLevel::Info;
}

// Matching is exact and lower case; on false, out keeps its old value.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    if (text == "info") out = LogLevel::Info;
    else if (text == "warning" || text == "warn") out = LogLevel::Warning;
    else if (text == "error") out = LogLevel::Error;
    else if (text == "off" || text == "none") out = LogLevel::Off;
    else return false;
    return true;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "?";
}

}  // namespace kw
