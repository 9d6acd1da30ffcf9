#pragma once
#include <functional>
#include <string>

namespace kw {

class GameObject;

// The properties an animation clip may drive, by the name the clip writes: "scale" (all three
// axes), "scale.x|y|z", "position.x|y|z" (local), "alpha" (a canvas group's, else a graphic's
// colour alpha, else whatever binding was registered for it). Other modules add their own.
class AnimatedProperty {
public:
    // Sets the value on target; false when target has nothing to take it.
    using Setter = std::function<bool(GameObject* target, float value)>;

    static bool Known(const std::string& name);
    static bool Apply(GameObject* target, const std::string& name, float value);
    // Adds a property, or a fallback for one (tried after the built-in ones, newest first).
    static void Register(const std::string& name, Setter setter);
};

}  // namespace kw
