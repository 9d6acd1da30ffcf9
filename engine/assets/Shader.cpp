/*
 * Keeps the global shader values in one map per value type, created on first use. A float and a
 * colour may therefore share a name without clashing. Setters overwrite, while getters return a
 * default for an unknown name and leave the maps unchanged.
 */
#include "engine/assets/Shader.h"

#include <functional>
#include <map>

namespace kw {
namespace {
// Each T gets its own static map. The transparent comparison lets a string_view be looked up
// without building a string.
template <class T>
std::map<std::string, T, std::less<>>& Globals() {
    static std::map<std::string, T, std::less<>> values;
    return values;
}

template <class T>
T Find(std::string_view name, T fallback) {
    auto& values = Globals<T>();
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}
}  // namespace

void Shader::SetGlobalFloat(const std::string& name, float value) { Globals<float>()[name] = value; }
void Shader::SetGlobalColor(const std::string& name, Color value) { Globals<Color>()[name] = value; }
void Shader::SetGlobalVector(const std::string& name, Vec4 value) { Globals<Vec4>()[name] = value; }
float Shader::GetGlobalFloat(std::string_view name) { return Find<float>(name, 0.f); }
Color Shader::GetGlobalColor(std::string_view name) { return Find<Color>(name, Color::White()); }
Vec4 Shader::GetGlobalVector(std::string_view name) { return Find<Vec4>(name, Vec4{}); }
// Asks the map directly, because a stored 0 and the default 0 look alike through the getter.
bool Shader::HasGlobalFloat(std::string_view name) { return Globals<float>().find(name) != Globals<float>().end(); }
bool Shader::HasGlobalColor(std::string_view name) { return Globals<Color>().find(name) != Globals<Color>().end(); }
bool Shader::HasGlobalVector(std::string_view name) { return Globals<Vec4>().find(name) != Globals<Vec4>().end(); }

void Shader::ClearGlobals() {
    Globals<float>().clear();
    Globals<Color>().clear();
    Globals<Vec4>().clear();
}

}  // namespace kw
