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
    static float Evaluate(Ease ease, float t);
    // "OutExpo", "outexpo", "EaseOutExpo" and "easeOutExpo" all name the same curve.
    static std::optional<Ease> FromName(std::string_view name);
    static std::string_view Name(Ease ease);
};

}  // namespace kw
