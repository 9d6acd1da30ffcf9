#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetCast.h"
#include "engine/assets/ResourceRequest.h"

struct zip;

namespace kw {

class AssetBundleCreateRequest;
using AssetBundleRequest = ResourceRequest;

// A bundle file: a zip archive holding the files of its assets and the index "bundle.index.json"
// ({"assets": [{"name": "MainUI", "file": "MainUI.json", "path": "System/UI/MainUI"}]}). Files
// are read from the archive in memory; nothing is ever extracted to disk.
//
// Bundles are owned by the engine from load to Unload. Assets loaded from a bundle belong to it:
// Unload(true) destroys them with it, Unload(false) leaves them alive (owned by the engine)
// while the bundle itself goes.
class AssetBundle : public Object {
public:
    static constexpr const char* kIndexEntry = "bundle.index.json";

    // nullptr when the file is missing or not a bundle (a logged error in the latter case).
    static AssetBundle* LoadFromFile(const std::string& path);
    // Reads the file on a worker thread; completes on the main thread in a later frame.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    static AssetBundle* LoadFromMemory(std::string bytes, const std::string& name);

    ~AssetBundle() override;

    const std::string& GetName() const override { return m_name; }
    bool Contains(const std::string& assetName) const;
    std::vector<std::string> GetAllAssetNames() const;

    // Loaded once and then kept by the bundle; nullptr when the bundle has no such asset.
    Asset* LoadAsset(const std::string& assetName);
    template <class T>
    T* LoadAsset(const std::string& assetName) {
        return AssetCast<T>(LoadAsset(assetName));
    }
    // Completes in a later frame; nothing when the bundle has been unloaded meanwhile.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& assetName);

    // Removes the bundle; this object is destroyed by the call.
    void Unload(bool unloadAllLoadedObjects);

    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);
    // Destroys the assets left alive by Unload(false).
    static void UnloadOrphanedAssets();

    // One file of the archive, by its name; nothing when absent.
    std::optional<std::string> ReadEntry(const std::string& entryName) const;

private:
    struct Entry {
        std::string file;
        std::string path;
    };
    AssetBundle(std::string name, std::string bytes, zip* archive, std::map<std::string, Entry> index);

    std::string m_name;
    std::string m_bytes;  // the archive reads from this buffer
    zip* m_archive = nullptr;
    std::map<std::string, Entry> m_index;
    std::map<std::string, std::unique_ptr<Asset>> m_loaded;
    std::vector<std::string> m_loading;
};

}  // namespace kw
