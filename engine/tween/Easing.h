#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kw {

// The named easing curves. Each maps progress 0..1 to eased progress, 0 at 0 and 1 at 1;
// back and elastic overshoot in between.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Count
};

class Easing {
public:
    // Inline: the tween loop calls it for every running tween.
    static float Evaluate(Ease ease, float t);
    // "OutExpo", "outexpo", "EaseOutExpo" and "easeOutExpo" all name the same curve.
    static std::optional<Ease> FromName(std::string_view name);
    static std::string_view Name(Ease ease);

private:
    // The curves that need sin, cos or exp2, or more than a few steps.
    static float EvaluateCurve(Ease ease, float t);
};

inline float Easing::Evaluate(Ease ease, float t) {
    // The polynomial curves stay inline in the tween loop; the rest pay for a call.
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { const float u = 1 - t; return 1 - u * u * u; }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        default: return EvaluateCurve(ease, t);
    }
}

}  // namespace kw
