#pragma once
#include <string>

namespace kw {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// Where the game's files live, and the process-wide switches.
//   persistent data: $XDG_DATA_HOME/kindwater (~/.local/share/kindwater), or --data-dir DIR
//   logs:            $XDG_STATE_HOME/kindwater (~/.local/state/kindwater), or DIR/logs
//   preferences:     $XDG_CONFIG_HOME/kindwater (~/.config/kindwater), or DIR/config
//   shipped data:    the folder holding assets/ and StreamingAssets/ (read only)
class Application {
public:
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

    // Makes the directory and its parents; false (and a logged error) when it cannot.
    static bool EnsureDirectory(const std::string& dir);
};

}  // namespace kw
