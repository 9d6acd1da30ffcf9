#pragma once
#include <string>

namespace kindwater {

// The advert adapters' build settings, from "Settings/Ads.json" in the shipped assets: whether
// the test adverts serve ("IsDebug") and the network identifiers (objects "GoogleAds" and
// "UnionAds"). The house network reads its own part ("Network") itself.
class AdsSettings {
public:
    // The text at section.key, or fallback when the file, the section or the key is missing
    // (or the value is not a text, which is logged).
    static std::string Text(const std::string& section, const std::string& key, const std::string& fallback);
    static bool IsDebug(bool fallback);
    // Reads the file again on next use (tests that write their own).
    static void Reload();
    static std::string Path();
};

}  // namespace kindwater
