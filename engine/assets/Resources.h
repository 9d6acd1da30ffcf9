#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetCast.h"
#include "engine/assets/ResourceRequest.h"

namespace kw {

// The built-in resource folder, Application::resourcesPath(). An asset is loaded once and
// kept until unloaded; a missing asset is nothing, without a log (callers say what they miss).
class Resources {
public:
    static Asset* Load(const std::string& path);
    template <class T>
    static T* Load(const std::string& path) {
        return AssetCast<T>(Load(path));
    }
    // Completes in a later frame; a synchronous load of the same path meanwhile is reused.
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);
    // "path" or "path:sprite" (a sprite of a texture).
    static Object* LoadReference(const std::string& reference);

    static bool IsLoaded(const std::string& path);
    // Destroys the asset; Refs to it read empty afterwards.
    static void UnloadAsset(const std::string& path);
    static void UnloadAll();
};

}  // namespace kw
