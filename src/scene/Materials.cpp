/*
 * Copies the serialized list into a map keyed by name, which lookups then use; until Setup has
 * run, GetMaterial returns nullptr for every name.
 */
#include "src/scene/Materials.h"

#include "engine/core/Log.h"

namespace kindwater {

void Materials::Setup() {
    for (const MaterialPair& pair : materials) {
        if (!m_materialDict.emplace(pair.name, pair.material).second)
            kw::Log::Warning("Materials: the name ", pair.name, " is listed twice; the first material stays");
    }
}

kw::Material* Materials::GetMaterial(const std::string& name) const {
    auto it = m_materialDict.find(name);
    return it == m_materialDict.end() ? nullptr : it->second.Get();
}

}  // namespace kindwater
