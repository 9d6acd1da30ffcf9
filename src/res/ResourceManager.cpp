/*
 * Loads assets and makes instances of templates, from the built-in resources or from bundles, with
 * a synchronous and an asynchronous path that share the same tables. In bundle mode a path becomes
 * a bundle name, the bundle is read and recorded with a count of 1, its dependencies follow from
 * the manifest, and then the asset is taken out of it. The manifest therefore has to be loaded by
 * Init before other bundles. A dependency that is already held gains a count for the bundle that
 * needs it, while loading a complete bundle again adds none. Unloading lowers the counts and walks
 * the same dependency lists.
 */
#include "src/res/ResourceManager.h"

#include "engine/assets/AssetFormats.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/data/AssetResolver.h"
#include "engine/data/Instantiate.h"
#include "src/core/GameBase.h"

namespace kindwater {
namespace {
// A function-local static is built on first use, so the override can be set before any manager
// exists.
std::optional<bool>& LoadAbOverride() {
    static std::optional<bool> v;
    return v;
}
constexpr const char* kManifestAsset = "AssetBundleManifest";
}  // namespace

ResourceManager::ResourceManager() {
    // Asset references inside templates load through here, so that they follow LoadAb too.
    kw::AssetResolver::Set([](const std::string& reference, std::type_index type) -> kw::Object* {
        // A reference may name a sprite inside a texture. Then the path part loads the texture and
        // the sprite is looked up in it, giving nullptr when the asset is no texture; otherwise
        // the asset itself is cast to the wanted type.
        auto [path, sprite] = kw::AssetFormats::SplitSubAsset(reference);
        kw::Object* obj = LoadPrefabSyncObject(path);
        if (!sprite.empty()) {
            auto* tex = dynamic_cast<kw::Texture*>(obj);
            return tex ? tex->GetSprite(sprite) : nullptr;
        }
        return kw::AssetCastTo(obj, type);
    });
}

ResourceManager::~ResourceManager() { *m_alive = false; }

bool ResourceManager::IsLoadAb() {
    // The optional itself is tested, not its value, so an override of false also wins over
    // GameBase. With neither an override nor a game root the built-in source is used.
    if (LoadAbOverride()) return *LoadAbOverride();
    GameBase* root = GameBase::Instance();
    return root && root->LoadAb;
}

void ResourceManager::SetLoadAbOverride(std::optional<bool> loadAb) { LoadAbOverride() = loadAb; }

// An ordinary function that returns the base's routine, not a coroutine: the manifest is loaded
// during the call itself, before the base's wait begins.
kw::Routine ResourceManager::Init(kw::Component* host) {
    if (IsLoadAb()) {
        kw::Log::Info("从ab包中加载");
        m_AssetBundleManifest = kw::Ref<kw::AssetBundleManifest>(
            dynamic_cast<kw::AssetBundleManifest*>(LoadAssetSync(ResConst::manifastName, kManifestAsset, LoadType::Manifest)));
    }
    return Manager<ResourceManager>::Init(host);
}

// ---- naming and lookup ----

std::string ResourceManager::GetRealAssetPath(const std::string& bundlePath) const { return ResConst::BundleName(bundlePath); }

// Gives the entry only when the bundle and its whole recorded dependency list are held. So nullptr
// does not prove the bundle is absent, and the loaders look in m_LoadedAssetBundles themselves
// before they keep a newly read copy.
AssetBundleInfo* ResourceManager::GetLoadedAssetBundle(const std::string& bundleName) {
    if (bundleName.empty()) {
        kw::Log::Error("ab name error");
        return nullptr;
    }
    auto it = m_LoadedAssetBundles.find(bundleName);
    if (it == m_LoadedAssetBundles.end()) return nullptr;
    if (auto deps = m_Dependencies.find(bundleName); deps != m_Dependencies.end())
        for (auto& d : deps->second)
            if (!m_LoadedAssetBundles.count(d)) return nullptr;
    return it->second.get();
}

std::pair<std::string, std::string> ResourceManager::SplitPath(const std::string& path) {
    // The first part stays the whole path because each asset has its own bundle: System/UI/MainUI
    // gives System/UI/MainUI and MainUI. A path without a slash serves as both parts.
    const auto slash = path.rfind('/');
    return {path, slash == std::string::npos ? path : path.substr(slash + 1)};
}

// ---- synchronous loads ----

kw::Object* ResourceManager::LoadPrefabSyncObject(const std::string& path) {
    auto [p, name] = SplitPath(path);
    return Instance()->LoadPrefabSyncInner(p, name);
}

kw::Object* ResourceManager::LoadPrefabSyncInner(const std::string& path, const std::string& assetName) {
    // The built-in source finds the asset by its path alone; assetName matters only inside a
    // bundle.
    if (!IsLoadAb()) return kw::Resources::Load(path);
    return LoadAssetSync(ResConst::ASSETS_LOAD_PREFIX + path, assetName, LoadType::Plain);
}

kw::Asset* ResourceManager::LoadAssetSync(const std::string& bundlePath, const std::string& assetName, LoadType type) {
    kw::AssetBundle* bundle = LoadAssetBundleSync(bundlePath, type);
    if (!bundle) return nullptr;
    kw::Asset* asset = bundle->LoadAsset(assetName);
    if (type == LoadType::Manifest) return dynamic_cast<kw::AssetBundleManifest*>(asset);
    return asset;
}

kw::AssetBundle* ResourceManager::LoadAssetBundleSync(const std::string& bundlePath, LoadType type) {
    const std::string name = GetRealAssetPath(bundlePath);
    // A complete bundle is returned without raising its count, so repeated loads still make one
    // hold.
    if (AssetBundleInfo* info = GetLoadedAssetBundle(name)) return info->m_AssetBundle.Get();

    // Held, but one of its dependencies has gone meanwhile: reading the file again would make a
    // second copy of the bundle and orphan the first, so only the missing dependencies load.
    if (auto held = m_LoadedAssetBundles.find(name); held != m_LoadedAssetBundles.end() && held->second->m_AssetBundle) {
        kw::AssetBundle* bundle = held->second->m_AssetBundle.Get();
        if (auto deps = m_Dependencies.find(name); deps != m_Dependencies.end()) {
            const std::vector<std::string> list = deps->second;
            for (auto& dep : list)
                if (!m_LoadedAssetBundles.count(dep)) LoadAssetBundleSync(dep, LoadType::Plain);
        }
        return bundle;
    }

    kw::AssetBundle* bundle = kw::AssetBundle::LoadFromFile(ResConst::DataPath() + name);
    if (!bundle) return nullptr;
    auto info = std::make_unique<AssetBundleInfo>(bundle);
    info->m_ReferencedCount = 1;
    // Recorded before its dependencies load: if one of them leads back to this bundle, it finds
    // the entry and raises its count instead of reading the file again without end.
    m_LoadedAssetBundles[name] = std::move(info);
    // The manifest is the source of the dependency lists, so its own bundle must load without
    // asking for one.
    if (type != LoadType::Manifest) LoadDependenciesSync(name);
    return bundle;
}

void ResourceManager::LoadDependenciesSync(const std::string& bundleName) {
    // Without a manifest only the dependencies are skipped; the bundle itself stays held and is
    // still returned to the caller.
    if (!m_AssetBundleManifest) {
        kw::Log::Error("Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
        return;
    }
    const std::vector<std::string> deps = m_AssetBundleManifest->GetAllDependencies(bundleName);
    if (deps.empty()) return;
    m_Dependencies.try_emplace(bundleName, deps);
    for (auto& dep : deps) {
        // For example, A and B both need S, which needs nothing. Loading A reads S with count 1
        // and loading B raises it to 2; unloading A brings it to 1, and unloading B brings it to 0
        // and unloads it.
        if (auto it = m_LoadedAssetBundles.find(dep); it != m_LoadedAssetBundles.end())
            ++it->second->m_ReferencedCount;
        else
            LoadAssetBundleSync(dep, LoadType::Plain);
    }
}

// ---- asynchronous loads ----

void ResourceManager::LoadPrefabAsyncInner(const std::string& path, const std::string& assetName, Action callback) {
    if (IsLoadAb()) {
        kw::Log::Info("加载数据assets.resources.", path);
        LoadAssetAsync(ResConst::ASSETS_LOAD_PREFIX + path, assetName, std::move(callback), LoadType::Plain);
        return;
    }
    auto request = kw::Resources::LoadAsync(path);
    request->OnCompleted([callback = std::move(callback)](kw::AsyncOperation& op) {
        if (callback) callback(static_cast<kw::ResourceRequest&>(op).asset());
    });
}

void ResourceManager::LoadAssetAsync(const std::string& bundlePath, const std::string& assetName, Action callback,
                                     LoadType type) {
    // Two steps: the bundle first, then the asset inside it. When the bundle cannot be read the
    // callback still runs, with nullptr, so a waiting caller is not left hanging.
    LoadAssetBundleAsync(
        bundlePath,
        [assetName, callback = std::move(callback), type](kw::AssetBundle* bundle) {
            if (!bundle) {
                if (callback) callback(nullptr);
                return;
            }
            bundle->LoadAssetAsync(assetName)->OnCompleted([callback, type](kw::AsyncOperation& op) {
                kw::Asset* asset = static_cast<kw::AssetBundleRequest&>(op).asset();
                if (type == LoadType::Manifest) asset = dynamic_cast<kw::AssetBundleManifest*>(asset);
                if (callback) callback(asset);
            });
        },
        type);
}

void ResourceManager::LoadAssetBundleAsync(const std::string& bundlePath, BundleAction callback, LoadType type) {
    const std::string name = GetRealAssetPath(bundlePath);
    // A complete bundle is answered inside this call, before it returns. LoadAssetAsync still
    // answers through the asset request that follows.
    if (AssetBundleInfo* info = GetLoadedAssetBundle(name)) {
        if (callback) callback(info->m_AssetBundle.Get());
        return;
    }
    // One read serves all callers who ask for the name while it is under way. The entry stays
    // until Answer, so callers arriving while the dependencies load join it too.
    if (auto pending = m_LoadRequests.find(name); pending != m_LoadRequests.end()) {
        if (callback) pending->second.action.push_back(std::move(callback));
        return;
    }
    AsyncLoadRequest& req = m_LoadRequests[name];
    if (callback) req.action.push_back(std::move(callback));
    req.request = kw::AssetBundle::LoadFromFileAsync(ResConst::DataPath() + name);
    // The completion can outlive the manager. The weak pointer expires when m_alive is destroyed,
    // and it must be tested before anything is reached through this.
    req.request->OnCompleted([this, alive = std::weak_ptr<bool>(m_alive), name, type](kw::AsyncOperation&) {
        if (alive.expired()) return;
        OnBundleRead(name, type);
    });
}

void ResourceManager::OnBundleRead(const std::string& name, LoadType type) {
    auto pending = m_LoadRequests.find(name);
    kw::AssetBundle* read = pending != m_LoadRequests.end() ? pending->second.request->assetBundle() : nullptr;

    // A synchronous load may have recorded the bundle while this read was under way. That entry is
    // kept, with its count, and the waiting callers get its bundle.
    if (auto held = m_LoadedAssetBundles.find(name); held != m_LoadedAssetBundles.end()) {
        kw::Log::Info("异步加载被同步加载打断,直接获取读取同步加载的资源 ", name);
        kw::AssetBundle* bundle = held->second->m_AssetBundle.Get();
        // The late read is a second copy of a bundle that is already held.
        if (read && read != bundle) read->Unload(false);
        Answer(name, bundle);
        return;
    }
    if (!read) {
        Answer(name, nullptr);
        return;
    }
    auto info = std::make_unique<AssetBundleInfo>(read);
    info->m_ReferencedCount = 1;
    m_LoadedAssetBundles[name] = std::move(info);
    if (type == LoadType::Manifest) {
        Answer(name, read);
        return;
    }
    // Held by a Ref because the dependencies may take several frames, and UnloadAllAssetBundles
    // can unload the bundle meanwhile; the callers then get nullptr.
    kw::Ref<kw::AssetBundle> bundle(read);
    // The flag is ignored: the bundle is answered even when no manifest was there to name its
    // dependencies.
    LoadDependenciesAsync(name, [this, alive = std::weak_ptr<bool>(m_alive), name, bundle](bool) {
        if (alive.expired()) return;
        Answer(name, bundle.Get());
    });
}

void ResourceManager::Answer(const std::string& name, kw::AssetBundle* bundle) {
    auto it = m_LoadRequests.find(name);
    if (it == m_LoadRequests.end()) return;
    // The callers are moved out and the request erased before any action runs, so an action may
    // ask for the same bundle again without disturbing this loop.
    std::vector<BundleAction> actions = std::move(it->second.action);
    m_LoadRequests.erase(it);
    kw::Ref<kw::AssetBundle> ref(bundle);
    // Read from the Ref for each action, since an earlier one may have unloaded the bundle.
    for (auto& action : actions) action(ref.Get());
}

void ResourceManager::LoadDependenciesAsync(const std::string& bundleName, std::function<void(bool)> complete) {
    if (!m_AssetBundleManifest) {
        complete(false);
        return;
    }
    const std::vector<std::string> deps = m_AssetBundleManifest->GetAllDependencies(bundleName);
    if (deps.empty()) {
        complete(true);
        return;
    }
    // Recorded before the dependencies arrive, so GetLoadedAssetBundle treats the bundle as
    // incomplete until they are all held.
    m_Dependencies.try_emplace(bundleName, deps);
    // Counts the dependencies still to come, shared by their callbacks. With two, one held and one
    // new, it starts at 2, falls to 1 in the loop and to 0 when the read answers. A failed read
    // answers too, so it cannot block completion.
    auto outstanding = std::make_shared<int>(static_cast<int>(deps.size()));
    for (auto& dep : deps) {
        if (auto it = m_LoadedAssetBundles.find(dep); it != m_LoadedAssetBundles.end()) {
            ++it->second->m_ReferencedCount;
            --*outstanding;
        } else if (m_LoadRequests.count(dep)) {
            --*outstanding;
        } else {
            LoadAssetBundleAsync(
                dep,
                [outstanding, complete](kw::AssetBundle*) {
                    if (--*outstanding <= 0) complete(true);
                },
                LoadType::Plain);
        }
    }
    // Covers the case where the loop left nothing to wait for; otherwise the last callback
    // completes.
    if (*outstanding <= 0) complete(true);
}

// ---- instantiation ----

kw::GameObject* ResourceManager::AllocObjectSyncInner(const std::string& path, const std::string& assetName) {
    kw::Object* tmpl = LoadPrefabSyncInner(path, assetName);
    if (!tmpl) {
        kw::Log::Error("生成对象为空", path, " ", assetName);
        return nullptr;
    }
    kw::GameObject* proto = kw::AssetCast<kw::GameObject>(tmpl);
    // An asset that loaded but has no prototype object gives nullptr without the error logged
    // above.
    return proto ? kw::Instantiate(proto) : nullptr;
}

void ResourceManager::AllocObjectAsyncInner(const std::string& path, const std::string& assetName,
                                            std::function<void(kw::GameObject*)> callback) {
    LoadPrefabAsyncInner(path, assetName, [callback = std::move(callback)](kw::Object* tmpl) {
        kw::GameObject* proto = kw::AssetCast<kw::GameObject>(tmpl);
        // Called without a test for an empty function: AllocObjectAsync turns those away, and a
        // direct caller must pass a real one.
        callback(proto ? kw::Instantiate(proto) : nullptr);
    });
}

// ---- public operations ----

kw::GameObject* ResourceManager::AllocObjectSync(const std::string& path) {
    auto [p, name] = SplitPath(path);
    return Instance()->AllocObjectSyncInner(p, name);
}

void ResourceManager::LoadPrefabAsync(const std::string& path, Action action) {
    auto [p, name] = SplitPath(path);
    Instance()->LoadPrefabAsyncInner(p, name, std::move(action));
}

void ResourceManager::LoadPrefabAsync(const std::string& abName, const std::string& assetNames, Action action) {
    Instance()->LoadPrefabAsyncInner(abName, assetNames, std::move(action));
}

void ResourceManager::AllocObjectAsync(const std::string& path, std::function<void(kw::GameObject*)> action) {
    if (!action) {
        // The instance would have no owner; nothing is loaded for a caller who cannot take it.
        kw::Log::Error("AllocObjectAsync of ", path, " needs an action to receive the instance");
        return;
    }
    auto [p, name] = SplitPath(path);
    Instance()->AllocObjectAsyncInner(p, name, std::move(action));
}

// The name is taken by value so that it stays valid while the routine is suspended. The flag is
// shared because the answer may arrive after the routine itself has been dropped.
kw::Routine ResourceManager::CheckPrefabAsync(std::string abName) {
    auto loading = std::make_shared<bool>(true);
    LoadPrefabAsync(abName, [loading, abName](kw::Object* asset) {
        *loading = false;
        if (!asset) kw::Log::Error("未找到资源", abName);
    });
    while (*loading) co_await kw::NextFrame();
}

// ---- release ----

void ResourceManager::UnloadAssetBundle(const std::string& abName, bool isThorough) {
    Instance()->UnloadAssetBundleInner(ResConst::ASSETS_LOAD_PREFIX + abName, isThorough);
}

void ResourceManager::UnloadAssetBundleInner(const std::string& bundlePath, bool isThorough) {
    if (!IsLoadAb()) return;
    // Receives prefixed asset paths from UnloadAssetBundle and finished bundle names from
    // UnloadDependencies; the naming rule leaves the latter unchanged.
    const std::string name = GetRealAssetPath(bundlePath);
    if (UnloadAssetBundleInternal(name, isThorough)) UnloadDependencies(name, isThorough);
}

bool ResourceManager::UnloadAssetBundleInternal(const std::string& bundleName, bool isThorough) {
    AssetBundleInfo* info = GetLoadedAssetBundle(bundleName);
    if (!info) return false;
    if (--info->m_ReferencedCount > 0) return true;
    // A request for this name still has callers waiting for the bundle, so it stays held even at
    // count zero.
    if (m_LoadRequests.count(bundleName)) return false;
    if (kw::AssetBundle* bundle = info->m_AssetBundle.Get()) bundle->Unload(isThorough);
    m_LoadedAssetBundles.erase(bundleName);
    return true;
}

void ResourceManager::UnloadDependencies(const std::string& bundleName, bool isThorough) {
    auto it = m_Dependencies.find(bundleName);
    if (it == m_Dependencies.end()) return;
    // Works on a copy, and erases by name below, because the nested unloads change m_Dependencies
    // as well.
    const std::vector<std::string> deps = it->second;
    for (auto& dep : deps) UnloadAssetBundleInner(dep, isThorough);
    m_Dependencies.erase(bundleName);
}

void ResourceManager::UnloadAllAssetBundles(bool isThorough) {
    ResourceManager* self = Instance();
    std::vector<std::string> unloaded;
    for (auto& [name, info] : self->m_LoadedAssetBundles) {
        // The manifest's bundle stays, since later loads still need its dependency lists.
        if (name == ResConst::manifastName) continue;
        // Thorough takes every other bundle whatever its count; otherwise only entries left at
        // zero go. Either way the bundle is unloaded with true.
        if (isThorough || info->m_ReferencedCount <= 0) {
            if (kw::AssetBundle* bundle = info->m_AssetBundle.Get()) bundle->Unload(true);
            kw::Log::Info("卸载了", name);
            unloaded.push_back(name);
        } else {
            kw::Log::Info(name, "引用数", info->m_ReferencedCount);
        }
    }
    // Erased after the loop, because removing the current entry would break the iteration over the
    // map.
    for (auto& name : unloaded) self->m_LoadedAssetBundles.erase(name);
}

}  // namespace kindwater
