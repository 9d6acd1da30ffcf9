/*
 * Resolves a sprite path in two steps: the atlas comes from a cache or is loaded from its
 * template, then the atlas looks the sprite up by name. FindAtlas is the shared way in, so single
 * lookups and name lists use the same cache and reload rule.
 */
#include "src/res/AtlasManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "src/res/Atlas.h"
#include "src/res/ResourceManager.h"

namespace kindwater {

// Atlas templates can only be read once their component type is known.
AtlasManager::AtlasManager() { Atlas::Register(kw::Registry::Instance()); }

kw::Sprite* AtlasManager::GetSprite(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return nullptr;
    const auto next = path.find('/', slash + 1);
    // Anything after a second slash is ignored: in "Icons/gold/big" the slashes are at 5 and 10,
    // so 4 characters from 6 give "gold".
    const std::string sprite = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    return Instance()->GetSpriteInner(path.substr(0, slash), sprite);
}

Atlas* AtlasManager::FindAtlas(const std::string& atlasName) {
    if (auto it = m_atlasDict.find(atlasName); it != m_atlasDict.end()) {
        if (Atlas* atlas = it->second.Get()) return atlas;
        // Its template was unloaded (a bundle released with its objects): load it afresh.
        m_atlasDict.erase(it);
    }
    kw::GameObject* tmpl = ResourceManager::LoadPrefabSync<kw::GameObject>(ATLAS_PATH + atlasName);
    Atlas* atlas = tmpl ? tmpl->GetComponent<Atlas>() : nullptr;
    if (!atlas) return nullptr;
    // Must run before the atlas is used, as GetSpriteByName searches the dictionary built here and
    // not the sprites list.
    atlas->Init();
    m_atlasDict[atlasName] = kw::Ref<Atlas>(atlas);
    return atlas;
}

kw::Sprite* AtlasManager::GetSpriteInner(const std::string& atlasName, const std::string& spriteName) {
    Atlas* atlas = FindAtlas(atlasName);
    if (!atlas) {
        kw::Log::Info("未找到图标", atlasName, "/", spriteName);
        return nullptr;
    }
    return atlas->GetSpriteByName(spriteName);
}

std::vector<std::string> AtlasManager::GetSpriteList(const std::string& atlasName) {
    std::vector<std::string> names;
    if (Atlas* atlas = FindAtlas(atlasName))
        for (auto& pair : atlas->sprites) names.push_back(pair.name);
    return names;
}

}  // namespace kindwater
