#pragma once
#include <string>

namespace kw {

// What the TapTap SDK is initialised with: the game's client id and token, its server address
// and the region (0: mainland China).
struct TapConfig {
    std::string clientId;
    std::string clientToken;
    std::string serverUrl;
    int region = 0;
};

}  // namespace kw
