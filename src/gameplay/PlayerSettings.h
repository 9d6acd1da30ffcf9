#pragma once
#include <cstdint>
#include <string>

namespace kindwater {

// The player's settings, each applied the moment it changes and kept where it belongs: the
// language, the volumes and the name in the account, the mutes in the audio manager's stored
// preferences, the number style, full screen, the window size and the unfocused mute in the
// preferences.
class PlayerSettings {
public:
    static constexpr const char* kShortNumbersKey = "Settings_ShortNumbers";
    static constexpr const char* kFullScreenKey = "Settings_FullScreen";
    static constexpr const char* kMuteUnfocusedKey = "Settings_MuteUnfocused";
    static constexpr const char* kWindowWidthKey = "Settings_WindowWidth";
    static constexpr const char* kWindowHeightKey = "Settings_WindowHeight";
    static constexpr size_t kNameLimit = 12;  // characters

    // At start-up: the stored preferences applied, the F11 key and the focus watch installed.
    static void Install();

    static bool ShortNumbers();
    static void SetShortNumbers(bool value);
    static bool FullScreen();
    static void SetFullScreen(bool value);
    static bool MuteUnfocused();
    static void SetMuteUnfocused(bool value);
    // The window lost or took the focus.
    static void OnFocus(bool focused);

    static void SetMusicVolume(float value);
    static void SetSoundVolume(float value);
    // A LanguageType: stored in the account and shown at once in every open window.
    static void SetLanguage(int32_t type);
    static int32_t Language();

    // Why a name is refused: empty when it is taken. Names are trimmed, at most kNameLimit
    // characters, and pass the word filter.
    static std::string SetName(const std::string& name);
    static std::string Name();
    static std::string RandomName();

    // The save copied aside as "save-YYYYMMDD-HHMMSS" before a new game replaces it; the name
    // of the copy, empty when there was nothing to keep or it could not be written.
    static std::string KeepOldSave();
    // Starts over on a fresh account; the old save is kept first.
    static bool StartNewGame();
};

}  // namespace kindwater
