/*
 * Looks up material properties, taking the material's own value first and the Shader global of
 * that name second. Lookups insert nothing, so reading a property does not make it count as set.
 * Textures have no global to fall back on.
 */
#include "engine/assets/Material.h"

#include "engine/assets/Shader.h"
#include "engine/assets/Texture.h"

namespace kw {

Material::Material(std::string name, std::string shader) : Asset(std::move(name)), m_shader(std::move(shader)) {}

float Material::GetFloat(const std::string& property) const {
    auto it = m_floats.find(property);
    return it == m_floats.end() ? Shader::GetGlobalFloat(property) : it->second;
}

Color Material::GetColor(const std::string& property) const {
    auto it = m_colors.find(property);
    return it == m_colors.end() ? Shader::GetGlobalColor(property) : it->second;
}

Vec4 Material::GetVector(const std::string& property) const {
    auto it = m_vectors.find(property);
    return it == m_vectors.end() ? Shader::GetGlobalVector(property) : it->second;
}

Texture* Material::GetTexture(const std::string& property) const {
    auto it = m_textures.find(property);
    // Null also when the texture was set but has since been destroyed.
    return it == m_textures.end() ? nullptr : it->second.Get();
}

}  // namespace kw
