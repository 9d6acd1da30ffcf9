#pragma once
#include <map>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace kw {

class Texture;

// A shader name with its property values. Windows change properties at run time ("_Length"),
// so a material is mutable; Clone gives a per-user copy when a shared one must stay intact.
// A float, colour or vector the material does not set reads the global of that name (Shader).
class Material : public Asset {
public:
    Material(std::string name, std::string shader);

    const std::string& shader() const { return m_shader; }
    void SetShader(std::string shader) { m_shader = std::move(shader); }

    void SetFloat(const std::string& property, float value) { m_floats[property] = value; }
    float GetFloat(const std::string& property) const;
    // Whether the material sets it itself (a global does not count).
    bool HasFloat(const std::string& property) const { return m_floats.count(property) != 0; }
    void SetColor(const std::string& property, Color value) { m_colors[property] = value; }
    Color GetColor(const std::string& property) const;
    void SetVector(const std::string& property, Vec4 value) { m_vectors[property] = value; }
    Vec4 GetVector(const std::string& property) const;
    void SetTexture(const std::string& property, Texture* texture) { m_textures[property] = Ref<Texture>(texture); }
    Texture* GetTexture(const std::string& property) const;

    const std::map<std::string, float>& floats() const { return m_floats; }
    const std::map<std::string, Color>& colors() const { return m_colors; }
    const std::map<std::string, Ref<Texture>>& textures() const { return m_textures; }

private:
    std::string m_shader;
    std::map<std::string, float> m_floats;
    std::map<std::string, Color> m_colors;
    std::map<std::string, Vec4> m_vectors;
    std::map<std::string, Ref<Texture>> m_textures;
};

}  // namespace kw
