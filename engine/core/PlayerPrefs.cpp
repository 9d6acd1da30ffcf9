#include "engine/core/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace kw {
namespace {
struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    nlohmann::json values = nlohmann::json::object();
};
PrefsState& State() {
    static PrefsState s;
    return s;
}
std::string FilePath() { return Application::configDirectory() + "/prefs.json"; }

PrefsState& Loaded() {
    auto& s = State();
    if (s.loaded) return s;
    s.loaded = true;
    s.values = nlohmann::json::object();
    std::ifstream in(FilePath());
    if (!in) return s;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_object()) s.values = std::move(parsed);
    else Log::Warning("Stored preferences in ", FilePath(), " are unreadable; starting from defaults");
    return s;
}
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    auto& s = Loaded();
    s.values[key] = {{"int", value}};
    s.dirty = true;
}
int PlayerPrefs::GetInt(const std::string& key, int def) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !it->contains("int")) return def;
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
    if (it == v.end() || !it->contains("float")) return def;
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
    if (it == v.end() || !it->contains("string")) return def;
    return (*it)["string"].get<std::string>();
}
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

void PlayerPrefs::Save() {
    auto& s = Loaded();
    const std::string dir = Application::configDirectory();
    if (!Application::EnsureDirectory(dir)) return;
    const std::string path = FilePath();
    const std::string tmp = path + ".tmp";
    const std::string text = s.values.dump(2);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write stored preferences ", tmp);
        return;
    }
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot write stored preferences ", path);
        ::unlink(tmp.c_str());
        return;
    }
    s.dirty = false;
}

void PlayerPrefs::Flush() {
    if (State().loaded && State().dirty) Save();
}

void PlayerPrefs::Unload() { State() = PrefsState{}; }

}  // namespace kw
