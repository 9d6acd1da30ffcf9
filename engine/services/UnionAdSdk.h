#pragma once
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/UnionAdSlot.h"
#include "engine/services/UnionRewardVideoAdListener.h"
#include "engine/services/UnionUserConfig.h"

namespace kw {

// Stand-in for a union advert SDK, served by the house advert network: set-up with an app id
// (7 digits), an app name and a user configuration; rewarded-video loads for a slot (9 digits)
// answered after the network's load delay, then cached after its cache delay.
class UnionAdSdk {
public:
    static constexpr int ErrorNotSetUp = 40000;
    static constexpr int ErrorBadSlot = 40006;
    static constexpr int ErrorNoFill = 20001;
    static constexpr int ErrorNotReady = 50001;
    static constexpr int ErrorShowing = 50002;
    static constexpr int ErrorRender = 50003;
    static constexpr int ErrorVideo = 50004;

    // Completes after the network's start-up delay; a bad app id leaves the SDK unusable.
    static void Setup(const std::string& appId, const std::string& appName, const UnionUserConfig& config);
    static bool IsSetUp();
    static void LoadRewardVideoAd(const UnionAdSlot& slot, std::shared_ptr<UnionRewardVideoAdListener> listener);

    // Digits only, of this length.
    static bool IsNumericId(const std::string& id, size_t length);

    // The SDK's own log lines, written only when the app asked for them at set-up.
    template <class... Args>
    static void Trace(const Args&... args) {
        if (LogEnabled()) Log::Info("[union] ", args...);
    }
    static bool LogEnabled();
};

}  // namespace kw
