#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace kw {

// The asset "AssetBundleManifest" of the manifest bundle: every bundle with its complete
// (transitive) dependencies, the bundle itself excluded.
class AssetBundleManifest : public Asset {
public:
    using Table = std::map<std::string, std::vector<std::string>>;
    AssetBundleManifest(std::string name, Table dependencies);

    // Empty for a bundle the manifest does not know.
    std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;
    std::vector<std::string> GetAllAssetBundles() const;
    const Table& table() const { return m_dependencies; }

    // The file form: {"bundles": {"name": ["dep", ...], ...}}. false when the text is not one.
    static bool Parse(const std::string& text, Table& out);
    static std::string Serialize(const Table& table);

private:
    Table m_dependencies;
};

}  // namespace kw
