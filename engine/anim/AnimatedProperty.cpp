/*
 * Turns a property name and a number into a change on a game object. Names are matched first
 * against the built-in scale, position and alpha handling, then against a shared table of
 * registered setters. Known looks at the name alone, so a known name can still fail in Apply when
 * the target lacks a fitting component.
 */
#include "engine/anim/AnimatedProperty.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace kw {
namespace {
// Built on first use, so Register also works from another file's static initialiser, whatever
// order those run in.
std::map<std::string, std::vector<AnimatedProperty::Setter>>& Extra() {
    static std::map<std::string, std::vector<AnimatedProperty::Setter>> extra;
    return extra;
}

// Accepts exactly the prefix, a dot and one of x, y, z: "scale.y" sets axis to 1, while "scale.xy"
// fails on length. On false, axis is left untouched.
bool Axis(const std::string& name, const char* prefix, int& axis) {
    const std::string p(prefix);
    if (name.size() != p.size() + 2 || name.compare(0, p.size(), p) != 0 || name[p.size()] != '.') return false;
    const char c = name[p.size() + 1];
    if (c < 'x' || c > 'z') return false;
    axis = c - 'x';
    return true;
}

void SetAxis(Vec3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }
}  // namespace

bool AnimatedProperty::Known(const std::string& name) {
    int axis = 0;
    return name == "scale" || name == "alpha" || Axis(name, "scale", axis) || Axis(name, "position", axis) ||
           Extra().count(name) > 0;
}

bool AnimatedProperty::Apply(GameObject* target, const std::string& name, float value) {
    if (!target) return false;
    Transform* t = target->transform();
    int axis = 0;
    if (name == "scale") {
        t->SetLocalScale({value, value, value});
        return true;
    }
    if (Axis(name, "scale", axis)) {
        // Read, change one axis and write back, so the other two keep their values.
        Vec3 s = t->localScale();
        SetAxis(s, axis, value);
        t->SetLocalScale(s);
        return true;
    }
    if (Axis(name, "position", axis)) {
        Vec3 p = t->localPosition();
        SetAxis(p, axis, value);
        t->SetLocalPosition(p);
        return true;
    }
    if (name == "alpha") {
        if (auto* group = target->GetComponent<CanvasGroup>()) {
            group->alpha = value;
            return true;
        }
        if (auto* graphic = target->GetComponent<Graphic>()) {
            graphic->color.a = value;
            return true;
        }
    }
    auto it = Extra().find(name);
    if (it == Extra().end()) return false;
    // A setter that returns false passes the value on to the next older one.
    for (auto s = it->second.rbegin(); s != it->second.rend(); ++s)
        if ((*s)(target, value)) return true;
    return false;
}

void AnimatedProperty::Register(const std::string& name, Setter setter) {
    if (setter) Extra()[name].push_back(std::move(setter));
}

}  // namespace kw
