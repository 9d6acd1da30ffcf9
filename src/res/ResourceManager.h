#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "src/core/Manager.h"
#include "src/res/AssetBundleInfo.h"
#include "src/res/ResConst.h"

namespace kindwater {

// Every asset the game loads goes through here, by its path under the resources root without
// extension ("Config/LevelCfg", "System/UI/MainUI"). GameBase::LoadAb, read at every call,
// chooses the source: the built-in folder, or one bundle per asset with reference counts.
//
// Asynchronous answers always come in a later frame, on the main thread. An answer is the asset
// as loaded: a template comes as its kw::TemplateAsset; kw::AssetCast<kw::GameObject> gives its
// prototype object.
class ResourceManager : public Manager<ResourceManager> {
public:
    using Action = std::function<void(kw::Object* asset)>;
    using BundleAction = std::function<void(kw::AssetBundle* bundle)>;

    // Whether T is the manifest: the one type whose bundle's dependencies are not looked up.
    enum class LoadType { Plain, Manifest };

    struct AsyncLoadRequest {
        std::shared_ptr<kw::AssetBundleCreateRequest> request;
        std::vector<BundleAction> action;  // every waiting caller, in the order they asked
    };

    ResourceManager();
    ~ResourceManager() override;

    // Bundle mode: loads the manifest first. Then the base's one-frame wait.
    kw::Routine Init(kw::Component* host) override;

    // The asset at path as a T (see kw::AssetCast), owned by the asset system; nullptr when
    // missing or of another type.
    template <class T = kw::Object>
    static T* LoadPrefabSync(const std::string& path) {
        return kw::AssetCast<T>(LoadPrefabSyncObject(path));
    }
    template <class T = kw::Object>
    static T* LoadPrefabSync(const std::string& abName, const std::string& assetNames) {
        return kw::AssetCast<T>(Instance()->LoadPrefabSyncInner(abName, assetNames));
    }
    // A fresh instance of the template at path, at the scene root; nullptr (and an error) when
    // there is no such template.
    static kw::GameObject* AllocObjectSync(const std::string& path);
    static void LoadPrefabAsync(const std::string& path, Action action);
    static void LoadPrefabAsync(const std::string& abName, const std::string& assetNames, Action action);
    static void AllocObjectAsync(const std::string& path, std::function<void(kw::GameObject*)> action);
    // Ends once the asset has answered; logs a missing one.
    static kw::Routine CheckPrefabAsync(std::string abName);
    // One hold less on the bundle of an asset path; nothing in built-in mode.
    static void UnloadAssetBundle(const std::string& abName, bool isThorough);
    static void UnloadAllAssetBundles(bool isThorough);

    // The inner operations the public ones are made of.
    std::string GetRealAssetPath(const std::string& bundlePath) const;
    AssetBundleInfo* GetLoadedAssetBundle(const std::string& bundleName);
    kw::Object* LoadPrefabSyncInner(const std::string& path, const std::string& assetName);
    kw::GameObject* AllocObjectSyncInner(const std::string& path, const std::string& assetName);
    void LoadPrefabAsyncInner(const std::string& path, const std::string& assetName, Action callback);
    void AllocObjectAsyncInner(const std::string& path, const std::string& assetName,
                               std::function<void(kw::GameObject*)> callback);
    kw::Asset* LoadAssetSync(const std::string& bundlePath, const std::string& assetName, LoadType type);
    kw::AssetBundle* LoadAssetBundleSync(const std::string& bundlePath, LoadType type);
    void LoadDependenciesSync(const std::string& bundleName);
    void LoadAssetAsync(const std::string& bundlePath, const std::string& assetName, Action callback, LoadType type);
    void LoadAssetBundleAsync(const std::string& bundlePath, BundleAction callback, LoadType type);
    void LoadDependenciesAsync(const std::string& bundleName, std::function<void(bool)> complete);
    void UnloadAssetBundleInner(const std::string& bundlePath, bool isThorough);
    bool UnloadAssetBundleInternal(const std::string& bundleName, bool isThorough);
    void UnloadDependencies(const std::string& bundleName, bool isThorough);

    // The source chosen for this call: GameBase::LoadAb, or the test override.
    static bool IsLoadAb();
    // Tests force a mode without a game root; nullopt goes back to GameBase.
    static void SetLoadAbOverride(std::optional<bool> loadAb);

    kw::Ref<kw::AssetBundleManifest> m_AssetBundleManifest;
    std::map<std::string, std::vector<std::string>> m_Dependencies;
    std::map<std::string, std::unique_ptr<AssetBundleInfo>> m_LoadedAssetBundles;
    std::map<std::string, AsyncLoadRequest> m_LoadRequests;

private:
    static kw::Object* LoadPrefabSyncObject(const std::string& path);
    static std::pair<std::string, std::string> SplitPath(const std::string& path);
    void OnBundleRead(const std::string& name, LoadType type);
    void Answer(const std::string& name, kw::AssetBundle* bundle);

    // Lets completions that arrive after this manager is gone (tests reset it) do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace kindwater
