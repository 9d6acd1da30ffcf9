#pragma once
#include "engine/services/TapConfig.h"

namespace kw {

// The desktop stand-in for the TapTap SDK: it keeps the configuration it was initialised with
// and talks to no server.
class TapSdk {
public:
    static void Init(const TapConfig& config);
    static bool Initialised();
    static const TapConfig& Config();
    static void Reset();
};

}  // namespace kw
