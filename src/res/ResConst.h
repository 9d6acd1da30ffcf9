#pragma once
#include <string>

namespace kindwater {

// Bundle naming and the bundle folder of each platform.
class ResConst {
public:
    static constexpr const char* ASSETS_LOAD_PREFIX = "assets.resources.";
    static constexpr const char* ExtName = ".ab";
    static constexpr const char* AssetDir = "StreamingAssets/AssetBundles";
    static constexpr const char* manifastName = "AssetBundles";

    // The bundle folder of the running platform, ending in '/'; empty where there is none.
    static std::string DataPath();
    // The bundle folder as a file address.
    static std::string GetRelativePath();

    // The naming rule: '/' becomes '.'; the manifest name stays as it is; everything else is
    // lower-cased and ends in ".ab" exactly once.
    static std::string BundleName(const std::string& bundlePath);
    // The bundle that serves an asset path: BundleName(ASSETS_LOAD_PREFIX + assetPath).
    static std::string BundleNameOfAsset(const std::string& assetPath);
};

}  // namespace kindwater
