#pragma once
#include <string>
#include <vector>

#include "app/tool/ContentProblem.h"

namespace kindwater::tool {

// Checks a folder of built bundles against their manifest: the manifest bundle reads, every
// bundle it lists is there and every dependency it names is a bundle it lists; every bundle
// file is in the manifest, is a sound archive (every entry reads back with its checksum) whose
// entries are plain relative paths (no absolute path, no ".."), and whose index names only
// entries it holds.
class BundleChecker {
public:
    BundleChecker(std::string bundleDir, std::string manifestBundle = "AssetBundles",
                  std::string manifestAsset = "AssetBundleManifest");

    void Run(std::vector<ContentProblem>& problems);

private:
    std::string m_dir;
    std::string m_manifestBundle;
    std::string m_manifestAsset;
};

}  // namespace kindwater::tool
