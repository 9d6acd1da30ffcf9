/*
 * Looks up bundle dependencies in a ready-made table and converts that table to and from its JSON
 * text. Parse and Serialize work on a plain Table, so they need no manifest object.
 */
#include "engine/assets/AssetBundleManifest.h"

#include <nlohmann/json.hpp>

namespace kw {

AssetBundleManifest::AssetBundleManifest(std::string name, Table dependencies)
    : Asset(std::move(name)), m_dependencies(std::move(dependencies)) {}

// The stored list is returned as it is, without following the dependencies of dependencies; the
// table must already contain them.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundleName) const {
    auto it = m_dependencies.find(bundleName);
    return it == m_dependencies.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (auto& [name, deps] : m_dependencies) out.push_back(name);
    return out;
}

bool AssetBundleManifest::Parse(const std::string& text, Table& out) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_object()) return false;
    Table table;
    for (auto& [name, deps] : doc["bundles"].items()) {
        if (!deps.is_array()) return false;
        // Creates the row even for an empty list, so a bundle without dependencies still shows up
        // in GetAllAssetBundles.
        auto& list = table[name];
        for (auto& d : deps) {
            if (!d.is_string()) return false;
            list.push_back(d.get<std::string>());
        }
    }
    // Assigned only after every entry has passed, so a failed parse leaves the caller's table as
    // it was.
    out = std::move(table);
    return true;
}

std::string AssetBundleManifest::Serialize(const Table& table) {
    // Starts as an object, not null, so an empty table is written as {"bundles": {}}, which Parse
    // accepts.
    nlohmann::json bundles = nlohmann::json::object();
    for (auto& [name, deps] : table) bundles[name] = deps;
    return nlohmann::json{{"bundles", bundles}}.dump(1);
}

}  // namespace kw
