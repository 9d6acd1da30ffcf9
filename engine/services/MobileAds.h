#pragma once
#include <functional>

#include "engine/services/InitializationStatus.h"

namespace kw {

// Stand-in for a mobile-ads SDK, served by the house advert network: start-up with a
// completion callback, and the flag that pauses the app while an advert is in the foreground.
class MobileAds {
public:
    // Completes on a later frame, after the network's start-up delay, on the main thread.
    // A second call while starting answers when the first does; once started, on the next frame.
    static void Initialize(std::function<void(const InitializationStatus&)> completion);
    static bool IsInitialized();
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool iOSAppPauseOnBackground();
};

}  // namespace kw
