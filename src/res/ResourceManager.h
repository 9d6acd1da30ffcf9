#pragma once
#include <string>

#include "engine/assets/Asset.h"

namespace kindwater {

// Every asset the game loads goes through here, by its path under the resources root without
// extension ("Config/LevelCfg", "System/UI/MainUI").
class ResourceManager {
public:
    // The asset at path, owned by the asset system; nullptr when missing or of another type.
    template <class T>
    static T* LoadPrefabSync(const std::string& path) {
        return dynamic_cast<T*>(LoadPrefabSyncObject(path));
    }

private:
    static kw::Asset* LoadPrefabSyncObject(const std::string& path);
};

}  // namespace kindwater
