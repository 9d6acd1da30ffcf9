#include "engine/services/FirebaseSettings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace kw {

std::string FirebaseSettings::DefaultPath() { return Application::resourcesPath() + "/Settings/Platform.json"; }

FirebaseSettings FirebaseSettings::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("No platform settings at ", path, "; the analytics platform reports Available");
        return {};
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromText(text, path);
}

FirebaseSettings FirebaseSettings::FromText(const std::string& text, const std::string& source) {
    using Json = nlohmann::json;
    FirebaseSettings s;
    // With exceptions turned off, broken text yields a discarded value, which the next test
    // catches.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(source, " is not a JSON object; the analytics platform runs on its defaults");
        return s;
    }
    const auto fb = doc.find("Firebase");
    // A document without this object is valid and gives the defaults without a message.
    if (fb == doc.end()) return s;
    if (!fb->is_object()) {
        Log::Error(source, ": \"Firebase\" is not an object; the analytics platform runs on its defaults");
        return s;
    }
    if (const auto st = fb->find("DependencyStatus"); st != fb->end()) {
        // A value that is not a string is treated like an unknown name: both end up empty and are
        // logged.
        const auto parsed = st->is_string() ? ParseDependencyStatus(st->get<std::string>()) : std::nullopt;
        if (parsed) s.status = *parsed;
        else
            Log::Error(source, ": Firebase.DependencyStatus ", st->dump(),
                       " is not a status name (Available, UnavailableDisabled, UnavailableInvalid, UnavilableMissing, "
                       "UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating, UnavailableOther); ",
                       DependencyStatusName(s.status), " is used");
    }
    if (const auto secs = fb->find("CheckSeconds"); secs != fb->end()) {
        // A non-number becomes -1, which fails the range test below and so shares its message. A
        // value of 75 is refused too and leaves 0.5 in use.
        const float v = secs->is_number() ? secs->get<float>() : -1.f;
        if (v >= 0.f && v <= 60.f) s.checkSeconds = v;
        else Log::Error(source, ": Firebase.CheckSeconds ", secs->dump(), " lies outside 0..60; ", s.checkSeconds, " is used");
    }
    return s;
}

}  // namespace kw
