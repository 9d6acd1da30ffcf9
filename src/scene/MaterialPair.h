#pragma once
#include <string>

#include "engine/assets/Texture.h"  // Material.h needs it complete
#include "engine/assets/Material.h"
#include "engine/data/AssetRef.h"

namespace kindwater {

// One named material of a Materials table.
struct MaterialPair {
    std::string name;
    kw::AssetRef<kw::Material> material;
};

}  // namespace kindwater
