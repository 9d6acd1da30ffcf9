#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Sprite.h"
#include "src/core/Manager.h"

namespace kindwater {

class Atlas;

// Sprites by path "atlas/sprite". Each atlas is the template "Atlases/<atlas>", loaded on first
// use and kept for the rest of the game; a failed load is tried again at the next lookup.
class AtlasManager : public Manager<AtlasManager> {
public:
    static constexpr const char* ATLAS_PATH = "Atlases/";

    AtlasManager();

    // nullptr when the path has no '/', or the atlas or the sprite is missing.
    static kw::Sprite* GetSprite(const std::string& path);
    kw::Sprite* GetSpriteInner(const std::string& atlasName, const std::string& spriteName);
    // Sprite names in atlas order; empty when the atlas is missing.
    std::vector<std::string> GetSpriteList(const std::string& atlasName);

    std::unordered_map<std::string, kw::Ref<Atlas>> m_atlasDict;

private:
    Atlas* FindAtlas(const std::string& atlasName);
};

}  // namespace kindwater
