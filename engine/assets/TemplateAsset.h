#pragma once
#include <string>

#include "engine/assets/Asset.h"

namespace kw {

class GameObject;

// A template document (.json): a detached prototype object tree that is instantiated, never
// run itself. The asset owns the prototype and destroys it when unloaded.
class TemplateAsset : public Asset {
public:
    TemplateAsset(std::string name, GameObject* prototype);
    ~TemplateAsset() override;
    GameObject* root() const { return m_root; }

private:
    GameObject* m_root = nullptr;
};

}  // namespace kw
