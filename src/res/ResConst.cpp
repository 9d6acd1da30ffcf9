/*
 * Builds the folder and file names under which bundles are read: the folder follows the running
 * platform, and one naming rule covers asset paths and finished bundle names alike.
 */
#include "src/res/ResConst.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"

namespace kindwater {

std::string ResConst::DataPath() {
    using kw::Application;
    using kw::RuntimePlatform;
    const RuntimePlatform p = Application::platform();
    if (p == RuntimePlatform::IPhonePlayer) return Application::streamingAssetsPath() + "/AssetBundles/";
    if (p == RuntimePlatform::Android) return Application::dataPath() + "!assets/AssetBundles/";
    // Tested before the plain Windows case, which would otherwise give an editor on Windows the
    // player's folder. A macOS player outside the editor matches no case and gets the empty
    // string.
    if (Application::isEditor() && (p == RuntimePlatform::OSXPlayer || p == RuntimePlatform::WindowsPlayer)) {
        std::error_code ec;
        return std::filesystem::current_path(ec).string() + "/Assets/StreamingAssets/AssetBundles/";
    }
    if (p == RuntimePlatform::WindowsPlayer) return Application::dataPath() + "/StreamingAssets/AssetBundles/";
    // The Linux player ships its data the way the Windows player does.
    if (p == RuntimePlatform::LinuxPlayer) return Application::dataPath() + "/StreamingAssets/AssetBundles/";
    return "";
}

std::string ResConst::GetRelativePath() {
    using kw::RuntimePlatform;
    const RuntimePlatform p = kw::Application::platform();
    if (kw::Application::isEditor()) return "file://" + DataPath();
    if (p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer) return "file:///" + DataPath();
    return "file://" + DataPath();
}

std::string ResConst::BundleName(const std::string& bundlePath) {
    std::string name = bundlePath;
    std::replace(name.begin(), name.end(), '/', '.');
    // Compared before lower-casing, which would turn AssetBundles into assetbundles and then add
    // the suffix.
    if (name == manifastName) return name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); });
    // Checked on the lower-cased name, so the rule can be applied twice:
    // assets.resources.System/UI/MainUI becomes assets.resources.system.ui.mainui.ab, and that
    // name comes back unchanged.
    const std::string ext = ExtName;
    if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) name += ext;
    return name;
}

std::string ResConst::BundleNameOfAsset(const std::string& assetPath) {
    return BundleName(ASSETS_LOAD_PREFIX + assetPath);
}

}  // namespace kindwater
