#pragma once
#include <string>

namespace kw {

// What the anti-addiction kit is initialised with.
struct AntiAddictionConfig {
    std::string gameId;
    bool useTapLogin = false;
    bool showSwitchAccount = false;
    int region = 0;  // the kit's default: mainland China
};

}  // namespace kw
