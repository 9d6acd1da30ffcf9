#pragma once
#include <string>

namespace kw {

// Stored preferences: a JSON file "prefs.json" in the configuration directory, loaded on first
// use and rewritten atomically (temporary file, then rename) by Save and at the end of any
// frame in which something changed; the file is for its owner only (mode 0600). A failed
// write is retried at growing intervals (1 s up to a minute) and logged once per streak.
class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Writes when something changed since the last write and no retry wait is running.
    static void Flush();
    // Failed writes since the last one that succeeded.
    static int FailedAttempts();
    // Forgets the loaded values; the next call reads the file again (a new directory, tests).
    static void Unload();
};

}  // namespace kw
