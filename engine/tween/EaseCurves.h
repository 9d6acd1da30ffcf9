#pragma once
// The easing curves written once for a float and for four floats at a time (GCC vector
// types, SSE2 on x86-64): selects instead of branches, and sin and exp2 of their own
// (polynomials, within a few units in the last place of the library's). Both widths run the
// same operations, so a tween gives the same value whichever path steps it. Internal to the
// tween library.
#include <bit>
#include <cstdint>

#include "engine/tween/Easing.h"

namespace kw::curves {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));

template <class F>
struct Width;
template <>
struct Width<float> {
    using Int = int32_t;
    static float Splat(float c) { return c; }
    static Int ToInt(float v) { return static_cast<Int>(v); }
    static float ToFloat(Int v) { return static_cast<float>(v); }
    static float FromBits(Int v) { return std::bit_cast<float>(v); }
    static Int ToBits(float v) { return std::bit_cast<Int>(v); }
    static float Select(bool c, float a, float b) { return c ? a : b; }
};
template <>
struct Width<F4> {
    using Int = I4;
    static F4 Splat(float c) { return F4{c, c, c, c}; }
    static Int ToInt(F4 v) { return __builtin_convertvector(v, I4); }
    static F4 ToFloat(Int v) { return __builtin_convertvector(v, F4); }
    static F4 FromBits(Int v) { return reinterpret_cast<F4>(v); }
    static Int ToBits(F4 v) { return reinterpret_cast<I4>(v); }
    static F4 Select(I4 c, F4 a, F4 b) { return c ? a : b; }
};

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

template <class F>
[[gnu::always_inline]] inline F Exp2(F x) {
    using W = Width<F>;
    x = W::Select(x < -126.f, W::Splat(-126.f), x);
    x = W::Select(x > 126.f, W::Splat(126.f), x);
    // k = round(x), f in [-0.5, 0.5]: 2^x = 2^k · 2^f.
    const auto k = W::ToInt(x + 127.5f) - 127;
    const F f = x - W::ToFloat(k);
    F p = W::Splat(1.535336188319500e-4f);
    p = p * f + 1.339887440266574e-3f;
    p = p * f + 9.618437357674640e-3f;
    p = p * f + 5.550332471162809e-2f;
    p = p * f + 2.402264791363012e-1f;
    p = p * f + 6.931472028550421e-1f;
    p = p * f + 1.f;
    return p * W::FromBits((k + 127) << 23);
}

// For |x| up to a few dozen periods, which is all a curve asks.
template <class F>
[[gnu::always_inline]] inline F Sin(F x) {
    using W = Width<F>;
    const auto n = W::ToInt(x * (1 / kPi) + 64.5f) - 64;
    const F nf = W::ToFloat(n);
    // x − n·π in three parts, so the reduction loses nothing.
    F r = x - nf * 3.140625f;
    r = r - nf * 9.67502593994140625e-4f;
    r = r - nf * 1.509957990978376e-7f;
    const F r2 = r * r;
    F p = W::Splat(-2.5052108e-8f);
    p = p * r2 + 2.7557319e-6f;
    p = p * r2 - 1.9841270e-4f;
    p = p * r2 + 8.3333333e-3f;
    p = p * r2 - 1.6666667e-1f;
    const F s = r + r * r2 * p;
    return W::FromBits(W::ToBits(s) ^ (n << 31));
}

template <class F>
[[gnu::always_inline]] inline F OutBounce(F t) {
    using W = Width<F>;
    constexpr float n = 7.5625f, d = 2.75f;
    F c = W::Splat(2.625f / d), k = W::Splat(0.984375f);
    c = W::Select(t < 2.5f / d, W::Splat(2.25f / d), c);
    k = W::Select(t < 2.5f / d, W::Splat(0.9375f), k);
    c = W::Select(t < 2 / d, W::Splat(1.5f / d), c);
    k = W::Select(t < 2 / d, W::Splat(0.75f), k);
    c = W::Select(t < 1 / d, W::Splat(0.f), c);
    k = W::Select(t < 1 / d, W::Splat(0.f), k);
    const F u = t - c;
    return n * u * u + k;
}

template <class F>
[[gnu::always_inline]] inline F OutElastic(F t) {
    using W = Width<F>;
    const F v = Exp2<F>(-10 * t) * Sin<F>((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    return W::Select(t <= 0.f, W::Splat(0.f), W::Select(t >= 1.f, W::Splat(1.f), v));
}

// In-out curves run their in half on 1 − 2t and their out half on 2t − 1, in one evaluation.
template <class F>
[[gnu::always_inline]] inline F HalfArgument(F t) {
    using W = Width<F>;
    return W::Select(t < 0.5f, 1 - 2 * t, 2 * t - 1);
}
template <class F>
[[gnu::always_inline]] inline F JoinHalves(F t, F o) {
    using W = Width<F>;
    return W::Select(t < 0.5f, (1 - o) / 2, (1 + o) / 2);
}

template <Ease E, class F>
[[gnu::always_inline]] inline F Of(F t) {
    using W = Width<F>;
    if constexpr (E == Ease::Linear) return t;
    else if constexpr (E == Ease::InSine) return 1 - Sin<F>((1 - t) * (kPi / 2));
    else if constexpr (E == Ease::OutSine) return Sin<F>(t * (kPi / 2));
    else if constexpr (E == Ease::InOutSine) return (1 - Sin<F>(kPi / 2 - t * kPi)) / 2;
    else if constexpr (E == Ease::InQuad) return t * t;
    else if constexpr (E == Ease::OutQuad) return t * (2 - t);
    else if constexpr (E == Ease::InOutQuad) return W::Select(t < 0.5f, 2 * t * t, 1 - 2 * (1 - t) * (1 - t));
    else if constexpr (E == Ease::InCubic) return t * t * t;
    else if constexpr (E == Ease::OutCubic) {
        const F u = 1 - t;
        return 1 - u * u * u;
    } else if constexpr (E == Ease::InOutCubic) {
        const F u = 1 - t;
        return W::Select(t < 0.5f, 4 * t * t * t, 1 - 4 * u * u * u);
    }
    // Exponential curves are pinned at their ends: 2^-10 is not quite zero.
    else if constexpr (E == Ease::InExpo) return W::Select(t <= 0.f, W::Splat(0.f), Exp2<F>(10 * t - 10));
    else if constexpr (E == Ease::OutExpo) return W::Select(t >= 1.f, W::Splat(1.f), 1 - Exp2<F>(-10 * t));
    else if constexpr (E == Ease::InOutExpo) {
        const F a = Exp2<F>(W::Select(t < 0.5f, 20 * t - 10, -20 * t + 10));
        const F v = W::Select(t < 0.5f, a / 2, (2 - a) / 2);
        return W::Select(t <= 0.f, W::Splat(0.f), W::Select(t >= 1.f, W::Splat(1.f), v));
    } else if constexpr (E == Ease::InBack) return t * t * ((kBack + 1) * t - kBack);
    else if constexpr (E == Ease::OutBack) {
        const F u = t - 1;
        return 1 + u * u * ((kBack + 1) * u + kBack);
    } else if constexpr (E == Ease::InOutBack) {
        const F a = 2 * t, b = 2 * t - 2;
        return W::Select(t < 0.5f, a * a * ((kBackInOut + 1) * a - kBackInOut) / 2,
                         (b * b * ((kBackInOut + 1) * b + kBackInOut) + 2) / 2);
    } else if constexpr (E == Ease::InElastic) return 1 - OutElastic<F>(1 - t);
    else if constexpr (E == Ease::OutElastic) return OutElastic<F>(t);
    else if constexpr (E == Ease::InOutElastic) return JoinHalves<F>(t, OutElastic<F>(HalfArgument<F>(t)));
    else if constexpr (E == Ease::InBounce) return 1 - OutBounce<F>(1 - t);
    else if constexpr (E == Ease::OutBounce) return OutBounce<F>(t);
    else if constexpr (E == Ease::InOutBounce) return JoinHalves<F>(t, OutBounce<F>(HalfArgument<F>(t)));
    else return t;
}

}  // namespace kw::curves
