#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "src/scene/MaterialPair.h"

namespace kindwater {

// A named material table a template carries ("System/Material" holds "Gray" and "Dark").
class Materials : public kw::Component {
public:
    std::vector<MaterialPair> materials;
    std::map<std::string, kw::AssetRef<kw::Material>> m_materialDict;

    // Adds every pair to the table, in order; a name already there keeps its first material.
    void Setup();
    // The material of that name, or none.
    kw::Material* GetMaterial(const std::string& name) const;
};

}  // namespace kindwater
