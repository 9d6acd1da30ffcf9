/*
 * Takes over a prototype tree and destroys it along with the asset; a null prototype is accepted.
 */
#include "engine/assets/TemplateAsset.h"

#include "engine/core/GameObject.h"

namespace kw {

TemplateAsset::TemplateAsset(std::string name, GameObject* prototype)
    : Asset(std::move(name)), m_root(prototype) {}

TemplateAsset::~TemplateAsset() {
    if (m_root) GameObject::DestroyImmediate(m_root);
}

}  // namespace kw
