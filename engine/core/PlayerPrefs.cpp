/*
 * Keeps small typed values in one in-memory JSON object and mirrors them to disk. The first access
 * reads the file through Loaded; setters and deletes change only memory and set dirty, and Save or
 * a due Flush hands the object to Write, which replaces the file as a whole. A value is stored
 * wrapped in an object naming its kind, so a getter can tell an int from a float.
 */
#include "engine/core/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kw {
namespace {
// A folder that cannot be written is tried again after 1 s, then 2, 4 ... up to a minute, and
// reported once per streak of failures, not once a frame.
constexpr double kFirstRetry = 1.0;
constexpr double kLastRetry = 60.0;

struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    nlohmann::json values = nlohmann::json::object();
    int failures = 0;         // in the current streak
    double retryAt = 0;       // unscaled engine time of the next automatic attempt
};
PrefsState& State() {
    static PrefsState s;
    return s;
}
std::string FilePath() { return Application::configDirectory() + "/prefs.json"; }

PrefsState& Loaded() {
    auto& s = State();
    if (s.loaded) return s;
    // Set before reading, so a missing or broken file is tried once, not on each access.
    s.loaded = true;
    s.values = nlohmann::json::object();
    std::ifstream in(FilePath());
    if (!in) return s;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad text yields a discarded value, which is not an object, so it takes
    // the same path as a valid file holding, say, an array.
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_object()) s.values = std::move(parsed);
    else Log::Warning("Stored preferences in ", FilePath(), " are unreadable; starting from defaults");
    return s;
}
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    auto& s = Loaded();
    // Replaces the whole entry: after setting "a" to 3 the file holds {"a": {"int": 3}}, and a
    // float stored before under that key is gone.
    s.values[key] = {{"int", value}};
    s.dirty = true;
}
int PlayerPrefs::GetInt(const std::string& key, int def) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    // A hand-edited file may hold anything; a value of the wrong kind reads as absent.
    if (it == v.end() || !it->is_object() || !it->contains("int") || !(*it)["int"].is_number_integer()) return def;
    return (*it)["int"].get<int>();
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    auto& s = Loaded();
    s.values[key] = {{"float", value}};
    s.dirty = true;
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_object() || !it->contains("float") || !(*it)["float"].is_number()) return def;
    return (*it)["float"].get<float>();
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    auto& s = Loaded();
    s.values[key] = {{"string", value}};
    s.dirty = true;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_object() || !it->contains("string") || !(*it)["string"].is_string()) return def;
    return (*it)["string"].get<std::string>();
}
// Looks at the key alone, so it can be true while a getter of another kind returns its default.
bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.contains(key); }
void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& s = Loaded();
    if (s.values.erase(key)) s.dirty = true;
}
void PlayerPrefs::DeleteAll() {
    auto& s = Loaded();
    s.values = nlohmann::json::object();
    s.dirty = true;
}

namespace {
// The reason the write failed, or empty when it succeeded.
std::string Write(const PrefsState& s) {
    const std::string dir = Application::configDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec && !std::filesystem::is_directory(dir)) return "cannot make the folder " + dir + ": " + ec.message();
    const std::string path = FilePath();
    // Placed next to the target so that the rename stays within one directory and swaps the file
    // in one step; a reader sees the old or the new text, not half of it.
    const std::string tmp = path + ".tmp";
    const std::string text = s.values.dump(2);
    // Owner only: the preferences may hold the cloud password. fchmod covers a temporary file
    // left behind by an older run with wider rights.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot open " + tmp + ": " + std::strerror(errno);
    std::string reason;
    if (::fchmod(fd, 0600) != 0) reason = "cannot restrict " + tmp + ": " + std::strerror(errno);
    if (reason.empty() &&
        (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0))
        reason = "cannot write " + tmp + ": " + std::strerror(errno);
    ::close(fd);
    if (reason.empty() && std::rename(tmp.c_str(), path.c_str()) != 0)
        reason = "cannot replace " + path + ": " + std::strerror(errno);
    if (!reason.empty()) ::unlink(tmp.c_str());
    return reason;
}
}  // namespace

void PlayerPrefs::Save() {
    // Loads first, since writing an unread state would replace the stored file with an empty
    // object.
    auto& s = Loaded();
    const std::string reason = Write(s);
    if (reason.empty()) {
        if (s.failures > 0)
            Log::Info("Stored preferences written again after ", s.failures, " failed attempt(s)");
        s.failures = 0;
        s.dirty = false;
        return;
    }
    if (s.failures == 0) Log::Error("Cannot store preferences (", reason, "); retrying with longer waits, logged once");
    ++s.failures;
    // Failure 1 waits 1 s, failure 2 waits 2 s, failure 6 waits 32 s; failure 7 would give 64 s
    // and is cut to 60. The exponent stops at 10 to keep the shift in range however long the
    // streak gets.
    const double wait = std::min(kLastRetry, kFirstRetry * static_cast<double>(1u << std::min(s.failures - 1, 10)));
    s.retryAt = Time::unscaledTime() + wait;
}

void PlayerPrefs::Flush() {
    // Reads State, not Loaded, so that a frame without any preference use does not open the file.
    const auto& s = State();
    if (!s.loaded || !s.dirty) return;
    if (s.failures > 0 && Time::unscaledTime() < s.retryAt) return;
    Save();
}

int PlayerPrefs::FailedAttempts() { return State().failures; }

// Drops unwritten changes and the retry streak as well; call Save first to keep them.
void PlayerPrefs::Unload() { State() = PrefsState{}; }

}  // namespace kw
