#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"

namespace kw {

class GameObject;

// Curves over time, each driving one property of the animated object or of a child found by
// path. Written inside a controller:
//   {"length": 0.3, "loop": false,
//    "curves": [{"path": "", "property": "scale", "keys": [[0, 1], [0.15, 1.15], [0.3, 1]]}]}
// length defaults to the last key's time.
class AnimationClip {
public:
    struct Binding {
        std::string path;  // "" is the animated object itself; "a/b" walks children
        std::string property;
        AnimationCurve curve;
    };

    static bool FromJson(const std::string& name, const nlohmann::json& j, AnimationClip& out, std::string& error);

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    bool loop() const { return m_loop; }
    const std::vector<Binding>& bindings() const { return m_bindings; }

    // Applies every curve at time (seconds; wrapped when looping, held at the end otherwise).
    void Sample(GameObject* root, float time) const;
    // The time the curves are read at for a state time.
    float LocalTime(float time) const;

private:
    std::string m_name;
    float m_length = 0;
    bool m_loop = false;
    std::vector<Binding> m_bindings;
};

}  // namespace kw
