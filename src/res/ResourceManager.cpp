#include "src/res/ResourceManager.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"

namespace kindwater {

kw::Asset* ResourceManager::LoadPrefabSyncObject(const std::string& path) {
    static std::map<std::string, std::unique_ptr<kw::Asset>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    std::ifstream in(kw::Application::resourcesPath() + "/" + path + ".txt", std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    auto name = path.substr(path.rfind('/') + 1);
    auto& slot = cache[path];
    slot = std::make_unique<kw::TextAsset>(name, text.str());
    return slot.get();
}

}  // namespace kindwater
