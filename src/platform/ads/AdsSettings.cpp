/*
 * Reads the advert settings from a JSON file on first use and answers later requests from the
 * cached document. Text and IsDebug both go through Document and return the caller's fallback when
 * a value is missing or has the wrong type.
 */
#include "src/platform/ads/AdsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace kindwater {
namespace {

// An empty optional means the file has not been read yet, which is the state Reload restores.
std::optional<nlohmann::json>& Cached() {
    static std::optional<nlohmann::json> doc;
    return doc;
}

const nlohmann::json& Document() {
    auto& doc = Cached();
    if (doc) return *doc;
    // Stored before the file is opened, so a missing or malformed file also counts as read and is
    // not tried and logged again until Reload.
    doc = nlohmann::json::object();
    std::ifstream in(AdsSettings::Path());
    if (!in) {
        kw::Log::Warning("No advert settings at ", AdsSettings::Path(), "; the adapters keep their built-in identifiers");
        return *doc;
    }
    // The false turns exceptions off; a syntax error gives a discarded value instead.
    auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        kw::Log::Error("Settings/Ads.json is not a JSON object; the adapters keep their built-in identifiers");
        return *doc;
    }
    doc = std::move(parsed);
    return *doc;
}

}  // namespace

std::string AdsSettings::Path() { return kw::Application::resourcesPath() + "/Settings/Ads.json"; }

void AdsSettings::Reload() { Cached().reset(); }

std::string AdsSettings::Text(const std::string& section, const std::string& key, const std::string& fallback) {
    const auto& doc = Document();
    const auto s = doc.find(section);
    if (s == doc.end() || !s->is_object()) return fallback;
    const auto v = s->find(key);
    if (v == s->end()) return fallback;
    if (!v->is_string()) {
        kw::Log::Error("Settings/Ads.json: ", section, ".", key, " is not a text; the built-in value is used");
        return fallback;
    }
    return v->get<std::string>();
}

bool AdsSettings::IsDebug(bool fallback) {
    const auto& doc = Document();
    const auto v = doc.find("IsDebug");
    if (v == doc.end()) return fallback;
    // Only a JSON true or false counts; a 1 or "true" is logged and the fallback used.
    if (!v->is_boolean()) {
        kw::Log::Error("Settings/Ads.json: IsDebug is not true or false; ", fallback ? "true" : "false", " is used");
        return fallback;
    }
    return v->get<bool>();
}

}  // namespace kindwater
