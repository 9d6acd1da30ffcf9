#pragma once
#include <string>

#include "engine/services/AntiAddictionConfig.h"
#include "engine/services/TapConfig.h"

namespace kindwater {

// The mainland-China build settings, from "Settings/Platform.json" in the shipped assets:
// "IsChina" (default false) and the object "TapTap" with the SDK's client id, client token,
// server address and the anti-addiction game id. A missing file or key keeps the defaults.
struct TapTapSettings {
    bool isChina = false;
    kw::TapConfig sdk;
    std::string antiGameId;

    // The anti-addiction configuration handed to the kit: no TapTap login, no switch-account
    // button, the game id, the kit's own default region.
    kw::AntiAddictionConfig AntiConfig() const;

    static TapTapSettings FromFile(const std::string& path);
    static TapTapSettings FromText(const std::string& text, const std::string& source);
    // <resources>/Settings/Platform.json
    static std::string DefaultPath();
};

}  // namespace kindwater
