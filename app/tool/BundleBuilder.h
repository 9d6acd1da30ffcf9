#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetBundleManifest.h"

namespace kindwater::tool {

// Builds one bundle per asset of a resource folder, and the manifest bundle that lists each
// bundle's complete dependencies. A dependency is an asset path (or "path:sprite") written as
// a string anywhere in a template, atlas, material or controller document.
class BundleBuilder {
public:
    struct Options {
        std::string sourceDir;  // the resource folder (assets/)
        std::string outDir;     // where the bundle files go; stale *.ab files there are removed
        // The file name of an asset path's bundle (the game's naming rule).
        std::function<std::string(const std::string& assetPath)> bundleName;
        std::string manifestBundle = "AssetBundles";
        std::string manifestAsset = "AssetBundleManifest";
    };

    struct AssetEntry {
        std::string path;                     // "System/UI/MainUI"
        std::string file;                     // "System/UI/MainUI.json", relative to sourceDir
        std::vector<std::string> companions;  // files that travel with it, relative to sourceDir
        std::set<std::string> references;     // asset paths it names directly
    };

    struct Report {
        bool ok = false;
        std::vector<std::string> bundles;  // file names written, the manifest bundle last
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        kw::AssetBundleManifest::Table manifest;
    };

    // Every asset of the folder, sorted by path, with its companions and direct references.
    static std::vector<AssetEntry> Scan(const std::string& sourceDir, std::vector<std::string>& warnings);
    // Complete dependencies by bundle name, from direct references (cycles are fine).
    static kw::AssetBundleManifest::Table Dependencies(const std::vector<AssetEntry>& assets,
                                                   const std::function<std::string(const std::string&)>& bundleName);
    static Report Build(const Options& options);
};

}  // namespace kindwater::tool
