/*
 * Holds a float as keyframes and reads it back at a given time. Keys come from JSON through
 * FromJson or directly through the constructor, which sorts them; Evaluate relies on that order
 * for its binary search.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace kw {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : m_keys(std::move(keys)) {
    // Stable, so keys that share a time keep their listed order, which decides the value on each
    // side of a jump.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    if (!j.is_array() || j.empty()) {
        error = "keys must be a non-empty array of [time, value]";
        return false;
    }
    std::vector<Key> keys;
    for (const auto& k : j) {
        Key key;
        if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
            key = {k[0].get<float>(), k[1].get<float>()};
        } else if (k.is_object() && k.contains("t") && k.contains("v") && k["t"].is_number() && k["v"].is_number()) {
            key = {k["t"].get<float>(), k["v"].get<float>()};
        } else {
            error = "a key is not [time, value]: " + k.dump();
            return false;
        }
        // A NaN time would also break the ordering the sort needs.
        if (!std::isfinite(key.time) || !std::isfinite(key.value) || key.time < 0) {
            error = "a key has a negative or non-finite number: " + k.dump();
            return false;
        }
        keys.push_back(key);
    }
    // Assigned only once every key has passed, so a failure leaves out as it was.
    out = AnimationCurve(std::move(keys));
    return true;
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // The returns above guarantee a key on both sides. With keys [0, 1] and [0.15, 1.15], time
    // 0.075 is halfway and gives 1.075.
    auto hi = std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    if (span <= 0) return hi->value;
    return lo->value + (hi->value - lo->value) * ((time - lo->time) / span);
}

}  // namespace kw
