/*
 * Loads assets from the built-in folder into a cache that is keyed by asset path and owns them, so
 * callers hold borrowed pointers that end with an unload. Load and LoadAsync find files the same
 * way and both build through Store. The asynchronous form only reads on a worker; building and
 * caching happen in a queued step.
 */
#include "engine/assets/Resources.h"

#include <map>
#include <set>

#include "engine/assets/AssetFactory.h"
#include "engine/assets/AssetFormats.h"
#include "engine/assets/AsyncQueue.h"
#include "engine/core/Application.h"

namespace kw {
namespace {
std::map<std::string, std::unique_ptr<Asset>>& Cache() {
    static std::map<std::string, std::unique_ptr<Asset>> cache;
    return cache;
}

// Paths being read right now: a document that refers to itself gets nothing, not a loop.
std::set<std::string>& Loading() {
    static std::set<std::string> loading;
    return loading;
}

std::string DirOf(const std::string& rel) {
    const auto slash = rel.rfind('/');
    // Keeps the slash: "UI/Main.json" gives "UI/", and a file in the root gives "".
    return slash == std::string::npos ? "" : rel.substr(0, slash + 1);
}

Asset* Store(const std::string& path, const std::string& file, std::string bytes) {
    const std::string root = Application::resourcesPath();
    const std::string dir = DirOf(file);
    // Companion names are relative to the asset's own folder: "Items.png" named by
    // Atlases/Items.atlas.json is read from Atlases/Items.png.
    auto companions = [&](const std::string& name) { return AsyncQueue::ReadFile(root + "/" + dir + name); };
    const auto slash = file.rfind('/');
    // The path is marked before Create, which may load further assets. Load makes this check too,
    // but steps queued by LoadAsync come straight here.
    if (!Loading().insert(path).second) return nullptr;
    auto asset = AssetFactory::Create(slash == std::string::npos ? file : file.substr(slash + 1), path,
                                      std::move(bytes), companions);
    Loading().erase(path);
    // A failure is not cached, so the next Load tries the file again.
    if (!asset) return nullptr;
    auto& slot = Cache()[path];
    slot = std::move(asset);
    return slot.get();
}
}  // namespace

Asset* Resources::Load(const std::string& path) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second.get();
    if (Loading().count(path)) return nullptr;
    const std::string root = Application::resourcesPath();
    auto file = AssetFormats::FindFile(root, path);
    if (!file) return nullptr;
    auto bytes = AsyncQueue::ReadFile(root + "/" + *file);
    if (!bytes) return nullptr;
    return Store(path, *file, std::move(*bytes));
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path) {
    auto request = std::make_shared<ResourceRequest>();
    const std::string root = Application::resourcesPath();
    // An asset already in the cache needs no file; the queued step picks it up there.
    std::optional<std::string> file = IsLoaded(path) ? std::nullopt : AssetFormats::FindFile(root, path);
    std::shared_future<std::optional<std::string>> bytes;
    if (file) bytes = AsyncQueue::ReadFileAsync(root + "/" + *file);
    AsyncQueue::Post([request, path, file, bytes] {
        Asset* asset = nullptr;
        // Checked again because a synchronous load may have filled the slot since the request.
        // Storing a second copy would destroy the asset its callers already hold.
        if (auto it = Cache().find(path); it != Cache().end()) {
            asset = it->second.get();
        } else if (file) {
            // Blocks until the worker has finished, so the request completes in this step however
            // slow the disk is.
            auto data = bytes.get();
            if (data) asset = Store(path, *file, std::move(*data));
        }
        request->Finish(asset);
    });
    return request;
}

Object* Resources::LoadReference(const std::string& reference) {
    auto [path, sprite] = AssetFormats::SplitSubAsset(reference);
    Asset* asset = Load(path);
    if (sprite.empty() || !asset) return asset;
    // A sprite name on an asset that is not a texture gives null, not the asset itself.
    auto* tex = dynamic_cast<Texture*>(asset);
    return tex ? tex->GetSprite(sprite) : nullptr;
}

bool Resources::IsLoaded(const std::string& path) { return Cache().count(path) != 0; }

void Resources::UnloadAsset(const std::string& path) {
    auto it = Cache().find(path);
    if (it == Cache().end()) return;
    // Kept alive until the entry is erased, so a destructor that reaches back into the cache no
    // longer finds this path.
    auto asset = std::move(it->second);
    Cache().erase(it);
}

void Resources::UnloadAll() {
    // Unload one at a time: a template's prototype may release references into the cache.
    while (!Cache().empty()) UnloadAsset(Cache().begin()->first);
}

}  // namespace kw
