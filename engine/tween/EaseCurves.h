#pragma once
// The easing curves as branch-free float code: selects instead of branches, and sin and exp2
// of their own (polynomials, within a few units in the last place of the library's), so a
// loop over many tweens of one curve is vectorised. Internal to the tween library.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/tween/Easing.h"

namespace kw::curves {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

[[gnu::always_inline]] inline float Exp2(float x) {
    x = std::min(std::max(x, -126.f), 126.f);
    // k = round(x), f in [-0.5, 0.5]: 2^x = 2^k · 2^f.
    const int k = static_cast<int>(x + 127.5f) - 127;
    const float f = x - static_cast<float>(k);
    float p = 1.535336188319500e-4f;
    p = p * f + 1.339887440266574e-3f;
    p = p * f + 9.618437357674640e-3f;
    p = p * f + 5.550332471162809e-2f;
    p = p * f + 2.402264791363012e-1f;
    p = p * f + 6.931472028550421e-1f;
    p = p * f + 1.f;
    return p * std::bit_cast<float>(static_cast<uint32_t>(k + 127) << 23);
}

// For |x| up to a few dozen periods, which is all a curve asks.
[[gnu::always_inline]] inline float Sin(float x) {
    const int n = static_cast<int>(x * (1 / kPi) + 64.5f) - 64;
    const float nf = static_cast<float>(n);
    // x − n·π in three parts, so the reduction loses nothing.
    float r = x - nf * 3.140625f;
    r = r - nf * 9.67502593994140625e-4f;
    r = r - nf * 1.509957990978376e-7f;
    const float r2 = r * r;
    float p = -2.5052108e-8f;
    p = p * r2 + 2.7557319e-6f;
    p = p * r2 - 1.9841270e-4f;
    p = p * r2 + 8.3333333e-3f;
    p = p * r2 - 1.6666667e-1f;
    const float s = r + r * r2 * p;
    return std::bit_cast<float>(std::bit_cast<uint32_t>(s) ^ (static_cast<uint32_t>(n) << 31));
}

[[gnu::always_inline]] inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    const float c = t < 1 / d ? 0.f : t < 2 / d ? 1.5f / d : t < 2.5f / d ? 2.25f / d : 2.625f / d;
    const float k = t < 1 / d ? 0.f : t < 2 / d ? 0.75f : t < 2.5f / d ? 0.9375f : 0.984375f;
    const float u = t - c;
    return n * u * u + k;
}

[[gnu::always_inline]] inline float OutElastic(float t) {
    const float v = Exp2(-10 * t) * Sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    return t <= 0 ? 0.f : t >= 1 ? 1.f : v;
}

template <Ease E>
[[gnu::always_inline]] inline float Of(float t) {
    if constexpr (E == Ease::Linear) return t;
    else if constexpr (E == Ease::InSine) return 1 - Sin((1 - t) * (kPi / 2));
    else if constexpr (E == Ease::OutSine) return Sin(t * (kPi / 2));
    else if constexpr (E == Ease::InOutSine) return (1 - Sin(kPi / 2 - t * kPi)) / 2;
    else if constexpr (E == Ease::InQuad) return t * t;
    else if constexpr (E == Ease::OutQuad) return t * (2 - t);
    else if constexpr (E == Ease::InOutQuad) return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    else if constexpr (E == Ease::InCubic) return t * t * t;
    else if constexpr (E == Ease::OutCubic) {
        const float u = 1 - t;
        return 1 - u * u * u;
    } else if constexpr (E == Ease::InOutCubic) {
        const float u = 1 - t;
        return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    }
    // Exponential curves are pinned at their ends: 2^-10 is not quite zero.
    else if constexpr (E == Ease::InExpo) {
        const float v = Exp2(10 * t - 10);
        return t <= 0 ? 0.f : v;
    } else if constexpr (E == Ease::OutExpo) {
        const float v = 1 - Exp2(-10 * t);
        return t >= 1 ? 1.f : v;
    } else if constexpr (E == Ease::InOutExpo) {
        const bool first = t < 0.5f;
        const float a = Exp2(first ? 20 * t - 10 : -20 * t + 10);
        const float v = first ? a / 2 : (2 - a) / 2;
        return t <= 0 ? 0.f : t >= 1 ? 1.f : v;
    } else if constexpr (E == Ease::InBack) return t * t * ((kBack + 1) * t - kBack);
    else if constexpr (E == Ease::OutBack) {
        const float u = t - 1;
        return 1 + u * u * ((kBack + 1) * u + kBack);
    } else if constexpr (E == Ease::InOutBack) {
        const float a = 2 * t, b = 2 * t - 2;
        const float first = a * a * ((kBackInOut + 1) * a - kBackInOut) / 2;
        const float second = (b * b * ((kBackInOut + 1) * b + kBackInOut) + 2) / 2;
        return t < 0.5f ? first : second;
    } else if constexpr (E == Ease::InElastic) return 1 - OutElastic(1 - t);
    else if constexpr (E == Ease::OutElastic) return OutElastic(t);
    else if constexpr (E == Ease::InOutElastic) {
        const bool first = t < 0.5f;
        const float o = OutElastic(first ? 1 - 2 * t : 2 * t - 1);
        return first ? (1 - o) / 2 : (1 + o) / 2;
    } else if constexpr (E == Ease::InBounce) return 1 - OutBounce(1 - t);
    else if constexpr (E == Ease::OutBounce) return OutBounce(t);
    else if constexpr (E == Ease::InOutBounce) {
        const bool first = t < 0.5f;
        const float o = OutBounce(first ? 1 - 2 * t : 2 * t - 1);
        return first ? (1 - o) / 2 : (1 + o) / 2;
    } else return t;
}

}  // namespace kw::curves
