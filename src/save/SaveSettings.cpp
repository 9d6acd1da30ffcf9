/*
 * Picks the save key from three sources in order: the environment variable, the JSON file, then
 * the built-in default. A candidate of the wrong length is logged and skipped, so Key() falls
 * through to the next source and its result has KeyLength characters. Nothing is cached: each call
 * looks at the sources again.
 */
#include "src/save/SaveSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace kindwater {
namespace {
// Must match "key" in assets/Settings/Save.json: a build without that file still reads its saves.
constexpr const char* kDefaultKey = "Kw7pQ2mZ9xR4tL8vN3bH6jD1sF5gY0cE";

bool Usable(const std::string& key, const char* source) {
    if (key.size() == SaveSettings::KeyLength) return true;
    kw::Log::Error("The save key from ", source, " has ", key.size(), " characters instead of ",
                   SaveSettings::KeyLength, "; it is ignored");
    return false;
}

std::string FromSettingsFile() {
    const std::string path = kw::Application::resourcesPath() + "/Settings/Save.json";
    std::ifstream in(path);
    // A missing file is not logged; the empty string tells Key() that the file offers no key.
    if (!in) return {};
    // With exceptions turned off, a syntax error comes back as a discarded value, tested below.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        kw::Log::Error("Settings/Save.json is not a JSON object; the default save key is used");
        return {};
    }
    const auto it = doc.find("key");
    if (it == doc.end()) return {};
    if (!it->is_string()) {
        kw::Log::Error("Settings/Save.json: \"key\" is not a string; the default save key is used");
        return {};
    }
    return it->get<std::string>();
}
}  // namespace

const char* SaveSettings::DefaultKey() { return kDefaultKey; }

std::string SaveSettings::Key() {
    // A variable set to nothing counts as unset and logs no length error.
    if (const char* env = std::getenv("KINDWATER_SAVE_KEY"); env && *env) {
        if (std::string key = env; Usable(key, "KINDWATER_SAVE_KEY")) return key;
    }
    if (std::string key = FromSettingsFile(); !key.empty() && Usable(key, "Settings/Save.json")) return key;
    return kDefaultKey;
}

}  // namespace kindwater
