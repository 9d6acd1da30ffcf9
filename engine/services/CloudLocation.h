#pragma once
#include <optional>
#include <string>

namespace kw {

// Where the cloud copies live: a folder the player keeps in sync (Nextcloud, Syncthing...) or a
// WebDAV address. The password is never part of what is logged or shown (Display()).
//
// Preferences (PlayerPrefs, prefs.json in the configuration directory):
//   "Cloud.Location"  a folder path or an http(s) URL
//   "Cloud.User"      the WebDAV user name, when the URL carries none
//   "Cloud.Password"  the WebDAV password, when KINDWATER_CLOUD_PASSWORD is not set
struct CloudLocation {
    enum class Kind { None, Folder, WebDav };

    Kind kind = Kind::None;
    std::string folder;    // Folder: an absolute path
    std::string url;       // WebDav: the base URL without credentials, no trailing '/'
    std::string user;      // WebDav: from the URL's user part or "Cloud.User"
    std::string password;  // WebDav: from KINDWATER_CLOUD_PASSWORD or "Cloud.Password"

    static constexpr const char* LocationKey = "Cloud.Location";
    static constexpr const char* UserKey = "Cloud.User";
    static constexpr const char* PasswordKey = "Cloud.Password";
    static constexpr const char* PasswordVariable = "KINDWATER_CLOUD_PASSWORD";

    bool IsSet() const { return kind != Kind::None; }
    // The folder, or the URL without credentials: safe for logs and windows.
    std::string Display() const;

    // Reads a folder path or an http(s) URL ("user:pass@" in the URL is taken apart); empty text
    // is no location. Anything else (another scheme, a relative path that cannot be resolved)
    // yields nullopt and the reason in *error.
    static std::optional<CloudLocation> Parse(const std::string& text, std::string* error = nullptr);

    // The location the game and the tool use: the flag's value (--cloud DIR|URL) when given,
    // otherwise "Cloud.Location" in the preferences; the user and password completed from the
    // environment and the preferences. An unusable value is logged and yields no location.
    static CloudLocation Resolve(const std::string& flagValue = "");

    // Stores the location (without credentials), the user and the password in the preferences;
    // the preferences file is written with mode 0600. An empty password removes the stored one.
    static void Store(const CloudLocation& location);

    // The location the cloud services use in this run. Until SetActive is called it is
    // Resolve() from the preferences, read on first use.
    static const CloudLocation& Active();
    static void SetActive(const CloudLocation& location);
    // Forgets the active location (tests): the next Active() resolves it again.
    static void ResetActive();
};

}  // namespace kw
