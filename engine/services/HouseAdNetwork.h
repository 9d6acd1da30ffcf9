#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/services/HouseAdSettings.h"
#include "engine/services/HouseAdView.h"
#include "engine/services/HouseAdvert.h"

namespace kw {

// The advert network behind the advert SDK stand-ins: it fills loads from a small catalogue of
// house adverts after a delay (or answers no fill at the configured rate) and plays one advert
// at a time as a full-screen overlay. Its settings come from "Settings/Ads.json" on first use.
class HouseAdNetwork {
public:
    static HouseAdSettings& Settings();
    // Replaces the settings (tests, tools); the network's own draws restart from their seed.
    static void Configure(const HouseAdSettings& settings);
    // Settings read again on next use, pending answers dropped, the overlay taken down.
    static void Reset();

    // The network's life in the current engine: a new number after every engine reset. The SDK
    // stand-ins drop what they remember from an older one.
    static uint64_t Session();
    // Calls fn once after this many seconds of game time.
    static void After(float seconds, std::function<void()> fn);
    // Whether the next load is filled, and with which advert (none: no fill). Adverts take
    // turns, so a player sees the whole catalogue.
    static std::optional<HouseAdvert> DrawFill();

    // The advert on screen, or null.
    static HouseAdView* Current();
    static bool Showing() { return Current() != nullptr; }
    // Whether the advert's picture can be drawn; an advert without one fails to show.
    static bool CanRender(const HouseAdvert& advert);
    // Puts the advert on screen; null (nothing shown) while another one is.
    static HouseAdView* Play(const HouseAdvert& advert, bool testAdvert, HouseAdView::Listener listener);
};

}  // namespace kw
