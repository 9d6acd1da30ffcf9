/*
 * Answers where the running game keeps its files and holds two process-wide switches, the quit
 * request and the window focus. The identity, folder settings and quit flag sit in one
 * function-local object, the focus and its listeners in another, and both are built on first use.
 * The identity's name becomes part of the paths, so it must be set before a path is asked for. The
 * save, log and config folders are worked out afresh at each call, while the shipped data folder
 * is searched for once and then remembered.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>
#include <unistd.h>

#include "engine/core/Log.h"

namespace kw {
namespace fs = std::filesystem;
namespace {
struct AppState {
    AppIdentity identity;
    std::string dataDirOverride;
    std::string dataPath;
    std::atomic<bool> quit{false};
};
AppState& State() {
    static AppState s;
    return s;
}

// Uses the variable when it holds an absolute path; an unset, empty or relative value falls back
// to HOME, and without HOME to the working directory. With the name kw-app, XDG_DATA_HOME=/srv/d
// gives /srv/d/kw-app, while a value of d gives $HOME/.local/share/kw-app.
std::string XdgDir(const char* var, const char* fallbackUnderHome) {
    const std::string& name = State().identity.name;
    if (const char* v = std::getenv(var); v && *v && v[0] == '/') return std::string(v) + "/" + name;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallbackUnderHome + "/" + name;
}

// The shipped data sits beside the executable ("data/"), in an install's share folder, else
// where the build put it.
std::string DefaultDataPath() {
    const AppIdentity& id = State().identity;
    // A folder named by the variable is taken as it stands, without the look for assets made
    // below.
    if (!id.dataDirVariable.empty())
        if (const char* v = std::getenv(id.dataDirVariable.c_str()); v && *v) return v;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "data";
        // The assets folder inside must exist too, so an unrelated folder called data is passed
        // over.
        if (fs::exists(beside / "assets", ec)) return beside.string();
        const fs::path above = exe.parent_path().parent_path() / "data";
        if (fs::exists(above / "assets", ec)) return above.string();
        // An installed game: <prefix>/bin/<game> beside <prefix>/share/<name>/data.
        const fs::path installed = exe.parent_path().parent_path() / "share" / id.name / "data";
        if (fs::exists(installed / "assets", ec)) return installed.string();
    }
    return id.builtDataDir;
}
}  // namespace

void Application::SetIdentity(AppIdentity identity) { State().identity = std::move(identity); }
const AppIdentity& Application::identity() { return State().identity; }

void Application::SetDataDirOverride(const std::string& dir) {
    std::error_code ec;
    // Made absolute now, so that a later change of working directory does not move the folder; if
    // that fails, the text is kept as given.
    const fs::path abs = fs::absolute(dir, ec);
    State().dataDirOverride = ec ? dir : abs.lexically_normal().string();
}
void Application::ClearDataDirOverride() { State().dataDirOverride.clear(); }

std::string Application::persistentDataPath() {
    const auto& o = State().dataDirOverride;
    return o.empty() ? XdgDir("XDG_DATA_HOME", ".local/share") : o;
}

std::string Application::logDirectory() {
    const auto& o = State().dataDirOverride;
    return o.empty() ? XdgDir("XDG_STATE_HOME", ".local/state") : o + "/logs";
}

std::string Application::configDirectory() {
    const auto& o = State().dataDirOverride;
    return o.empty() ? XdgDir("XDG_CONFIG_HOME", ".config") : o + "/config";
}

void Application::SetDataPath(const std::string& dir) { State().dataPath = dir; }

std::string Application::dataPath() {
    auto& p = State().dataPath;
    // The first answer is kept, so an identity set later no longer changes it; an empty text given
    // to SetDataPath makes the next call search again.
    if (p.empty()) p = DefaultDataPath();
    return p;
}

std::string Application::resourcesPath() { return dataPath() + "/assets"; }
std::string Application::streamingAssetsPath() { return dataPath() + "/StreamingAssets"; }

std::string Application::version() { return State().identity.version; }

void Application::Quit() { State().quit = true; }
bool Application::isQuitRequested() { return State().quit; }

namespace {
struct Focus {
    bool focused = true;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> listeners;
};
Focus& FocusState() {
    static Focus focus;
    return focus;
}
}  // namespace

bool Application::isFocused() { return FocusState().focused; }

void Application::SetFocused(bool focused) {
    Focus& f = FocusState();
    if (f.focused == focused) return;
    // Set before the calls below, so a listener that asks isFocused gets the new state.
    f.focused = focused;
    const auto listeners = f.listeners;  // a listener may remove itself
    for (const auto& [id, listener] : listeners)
        if (listener) listener(focused);
}

int Application::AddFocusListener(std::function<void(bool)> listener) {
    Focus& f = FocusState();
    f.listeners.emplace_back(f.nextId, std::move(listener));
    return f.nextId++;
}

void Application::RemoveFocusListener(int id) {
    auto& l = FocusState().listeners;
    std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}
void Application::ResetQuit() { State().quit = false; }

bool Application::EnsureDirectory(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // An error does not matter if the directory is there all the same.
    if (ec && !fs::is_directory(dir)) {
        Log::Error("Cannot create directory ", dir, ": ", ec.message());
        return false;
    }
    return true;
}

}  // namespace kw
