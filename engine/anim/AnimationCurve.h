#pragma once
#include <vector>

#include <nlohmann/json.hpp>

namespace kw {

// Keyframes of one float, joined by straight lines and held flat beyond both ends.
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);

    // [[t, v], ...] or [{"t": t, "v": v}, ...]; false (and error set) on anything else.
    static bool FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error);

    float Evaluate(float time) const;
    const std::vector<Key>& keys() const { return m_keys; }
    float duration() const { return m_keys.empty() ? 0.f : m_keys.back().time; }

private:
    std::vector<Key> m_keys;  // sorted by time
};

}  // namespace kw
