/*
 * Loads an animation clip from JSON and plays it onto an object tree. Loading checks each curve's
 * property name and keys and works out the clip's length; sampling wraps or clamps the time to
 * that length, then evaluates each curve and hands the value to AnimatedProperty.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace kw {

bool AnimationClip::FromJson(const std::string& name, const nlohmann::json& j, AnimationClip& out, std::string& error) {
    if (!j.is_object()) {
        error = "clip '" + name + "' is not an object";
        return false;
    }
    // Filled locally and moved out at the end, so a rejected clip leaves the caller's object
    // unchanged.
    AnimationClip clip;
    clip.m_name = name;
    clip.m_loop = j.value("loop", false);
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) {
            error = "clip '" + name + "': curves must be an array";
            return false;
        }
        for (const auto& c : *it) {
            Binding b;
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string()) {
                error = "clip '" + name + "': a curve needs a property";
                return false;
            }
            b.property = c["property"];
            // Properties added through AnimatedProperty::Register must be in place before a clip
            // that names them is loaded.
            if (!AnimatedProperty::Known(b.property)) {
                error = "clip '" + name + "': unknown property '" + b.property + "' (scale, scale.x, position.x, alpha...)";
                return false;
            }
            if (c.contains("path") && c["path"].is_string()) b.path = c["path"];
            std::string why;
            if (!AnimationCurve::FromJson(c.value("keys", nlohmann::json()), b.curve, why)) {
                error = "clip '" + name + "', " + b.property + ": " + why;
                return false;
            }
            // Without an explicit length, the clip lasts as long as its longest curve: 0.5 and 1.2
            // give 1.2.
            clip.m_length = std::max(clip.m_length, b.curve.duration());
            clip.m_bindings.push_back(std::move(b));
        }
    }
    if (auto it = j.find("length"); it != j.end()) {
        if (!it->is_number() || !std::isfinite(it->get<float>()) || it->get<float>() < 0) {
            error = "clip '" + name + "': length must be a number of at least 0";
            return false;
        }
        // Replaces the computed length, even with a shorter one, which then cuts off later keys.
        clip.m_length = it->get<float>();
    }
    out = std::move(clip);
    return true;
}

// With length 1, time 2.5 gives 0.5 when looping and 1 otherwise; a looping clip at exactly 1 is
// back at 0. The early return for zero length also keeps fmod from dividing by zero and yielding
// NaN.
float AnimationClip::LocalTime(float time) const {
    if (m_length <= 0) return 0;
    if (!m_loop) return std::min(time, m_length);
    return std::fmod(time, m_length);
}

// Bindings apply in file order, so a "scale.x" curve listed after "scale" overrides x, while the
// reverse order loses it. An empty path means the root itself.
void AnimationClip::Sample(GameObject* root, float time) const {
    if (!root) return;
    const float t = LocalTime(time);
    for (const Binding& b : m_bindings) {
        GameObject* target = root;
        if (!b.path.empty()) {
            Transform* found = root->transform()->Find(b.path);
            if (!found) continue;  // a missing child leaves the rest of the clip working
            target = found->gameObject();
        }
        AnimatedProperty::Apply(target, b.property, b.curve.Evaluate(t));
    }
}

}  // namespace kw
