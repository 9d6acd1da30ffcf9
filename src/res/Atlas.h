#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "src/res/SpritePair.h"

namespace kw {
class Registry;
}

namespace kindwater {

// The sprites of an atlas template, by name.
class Atlas : public kw::Component {
public:
    std::vector<SpritePair> sprites;
    std::unordered_map<std::string, kw::AssetRef<kw::Sprite>> m_spriteDict;

    // Rebuilds m_spriteDict from sprites, in order.
    void Init();
    // nullptr (and an error naming the sprite) when the atlas has no such sprite.
    kw::Sprite* GetSpriteByName(const std::string& name) const;

    // SpritePair and Atlas, for templates.
    static void Register(kw::Registry& registry);
};

}  // namespace kindwater
