#pragma once
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/data/AssetRef.h"

namespace kindwater {

// One named sprite of an atlas template: {"name": "carp", "sprite": "Atlases/Sheets/Items:carp"}.
struct SpritePair {
    std::string name;
    kw::AssetRef<kw::Sprite> sprite;
};

}  // namespace kindwater
