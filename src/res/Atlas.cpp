#include "src/res/Atlas.h"

#include "engine/core/Log.h"
#include "engine/data/Registry.h"

namespace kindwater {

void Atlas::Init() {
    m_spriteDict.clear();
    // Names are unique within an atlas; were one repeated, the later pair would win, as an
    // editor dictionary assignment does.
    for (auto& pair : sprites) m_spriteDict[pair.name] = pair.sprite;
}

kw::Sprite* Atlas::GetSpriteByName(const std::string& name) const {
    auto it = m_spriteDict.find(name);
    if (it == m_spriteDict.end()) {
        kw::Log::Error("未找到图标", name);
        return nullptr;
    }
    return it->second.Get();
}

void Atlas::Register(kw::Registry& registry) {
    registry.Value<SpritePair>("SpritePair").Field("name", &SpritePair::name).Field("sprite", &SpritePair::sprite);
    registry.Component<Atlas>("Atlas").Field("sprites", &Atlas::sprites);
}

}  // namespace kindwater
