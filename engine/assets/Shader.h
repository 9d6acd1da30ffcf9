#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace kw {

// Global shader properties: named floats, colours and vectors that every material reads when
// it has no value of its own (a scene's light and shadow settings).
class Shader {
public:
    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalColor(const std::string& name, Color value);
    static void SetGlobalVector(const std::string& name, Vec4 value);
    // 0, white and zero when never set.
    static float GetGlobalFloat(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static Vec4 GetGlobalVector(std::string_view name);
    static bool HasGlobalFloat(std::string_view name);
    static bool HasGlobalColor(std::string_view name);
    static bool HasGlobalVector(std::string_view name);
    // Forgets every global (tests, and a fresh engine).
    static void ClearGlobals();
};

}  // namespace kw
