#pragma once
#include <functional>
#include <string>

namespace kw {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// Who the engine is running: the game hands this over at start, before any path is asked for.
struct AppIdentity {
    std::string name = "kw-app";  // the folder under the XDG directories and under share/
    std::string title = "kw";     // the window's title
    std::string version = "0.0.0";
    std::string dataDirVariable;  // an environment variable naming the shipped data folder, if any
    std::string builtDataDir = "data";  // the shipped data when nothing nearer is found
};

// Where the game's files live, and the process-wide switches. With the name N:
//   persistent data: $XDG_DATA_HOME/N (~/.local/share/N), or SetDataDirOverride's DIR
//   logs:            $XDG_STATE_HOME/N (~/.local/state/N), or DIR/logs
//   preferences:     $XDG_CONFIG_HOME/N (~/.config/N), or DIR/config
//   shipped data:    the folder holding assets/ and StreamingAssets/ (read only)
class Application {
public:
    static void SetIdentity(AppIdentity identity);
    static const AppIdentity& identity();

    static void SetDataDirOverride(const std::string& dir);
    static void ClearDataDirOverride();
    static std::string persistentDataPath();
    static std::string logDirectory();
    static std::string configDirectory();

    static void SetDataPath(const std::string& dir);
    static std::string dataPath();
    static std::string resourcesPath();        // dataPath() + "/assets"
    static std::string streamingAssetsPath();  // dataPath() + "/StreamingAssets"

    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static bool isEditor() { return false; }
    static std::string version();

    static void Quit();
    static bool isQuitRequested();
    static void ResetQuit();

    // Whether the game's window has the focus (always, without a window). Listeners hear
    // each change; an id comes back for removal.
    static bool isFocused();
    static void SetFocused(bool focused);
    static int AddFocusListener(std::function<void(bool)> listener);
    static void RemoveFocusListener(int id);

    // Makes the directory and its parents; false (and a logged error) when it cannot.
    static bool EnsureDirectory(const std::string& dir);
};

}  // namespace kw
