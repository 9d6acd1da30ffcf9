#pragma once
#include <string>

#include "engine/services/DependencyStatus.h"

namespace kw {

// How the stand-in analytics platform answers, from the object "Firebase" of
// "Settings/Platform.json" in the shipped assets: the dependency status it reports and how long
// the check takes. A missing or broken file gives the defaults (available after half a second).
struct FirebaseSettings {
    DependencyStatus status = DependencyStatus::Available;
    float checkSeconds = 0.5f;

    static FirebaseSettings FromFile(const std::string& path);
    static FirebaseSettings FromText(const std::string& text, const std::string& source);
    // <resources>/Settings/Platform.json
    static std::string DefaultPath();
};

}  // namespace kw
