/*
 * Reads the platform settings from JSON and hands them on as SDK and anti-addiction configuration.
 * FromFile loads the bytes and FromText interprets them, with the path passed along purely to name
 * the source in error messages. Bad input never stops the caller: whatever cannot be used is left
 * at its default.
 */
#include "src/platform/taptap/TapTapSettings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace kindwater {

std::string TapTapSettings::DefaultPath() { return kw::Application::resourcesPath() + "/Settings/Platform.json"; }

kw::AntiAddictionConfig TapTapSettings::AntiConfig() const {
    kw::AntiAddictionConfig c;
    c.useTapLogin = false;
    c.showSwitchAccount = false;
    c.gameId = antiGameId;
    return c;
}

TapTapSettings TapTapSettings::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromText(text, path);
}

TapTapSettings TapTapSettings::FromText(const std::string& text, const std::string& source) {
    using Json = nlohmann::json;
    TapTapSettings s;
    s.sdk.region = 0;  // mainland China
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        kw::Log::Error(source, " is not a JSON object; the build is not a mainland-China build");
        return s;
    }
    // Read before the TapTap object is looked for, so the flag counts even when that object is
    // absent.
    if (const auto c = doc.find("IsChina"); c != doc.end()) {
        if (c->is_boolean()) s.isChina = c->get<bool>();
        else kw::Log::Error(source, ": \"IsChina\" ", c->dump(), " is not true or false; false is used");
    }
    const auto tap = doc.find("TapTap");
    if (tap == doc.end() || !tap->is_object()) return s;
    // A missing key and a value of the wrong type both give an empty string without a log line:
    // "ClientId": 42 is read as "".
    auto str = [&](const char* key) {
        const auto it = tap->find(key);
        return it != tap->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    s.sdk.clientId = str("ClientId");
    s.sdk.clientToken = str("ClientToken");
    s.sdk.serverUrl = str("ServerUrl");
    s.antiGameId = str("AntiAddictionGameId");
    return s;
}

}  // namespace kindwater
