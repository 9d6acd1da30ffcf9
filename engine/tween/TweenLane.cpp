/*
 * Steps many float tweens of one curve together: the columns of a lane are parallel arrays, and
 * one index names the same tween in all of them. Step picks a routine compiled for the curve,
 * which advances the times, computes the values into a scratch column and then stores them through
 * the field pointers. Push and Remove have to treat the columns alike, or the indices drift apart.
 * Neither indices nor field pointers are checked here, so the caller must keep both valid.
 */
#include "engine/tween/TweenLane.h"

#include <array>
#include <limits>
#include <utility>

#include "engine/tween/EaseCurves.h"

namespace kw {
namespace {

// One pass for the arithmetic, four tweens at a time, and one for the stores through the
// field pointers, which cannot be vectorised.
template <Ease E>
bool StepAs(size_t n, float dt, float eps, float* elapsed, const float* duration, const float* inv, const float* from,
            const float* to, float* value, float* const* field) {
    using curves::F4;
    using curves::I4;
    // Loads through memcpy because a plain float array need not have the alignment a direct F4
    // access would assume.
    auto load = [](const float* p) {
        F4 v;
        __builtin_memcpy(&v, p, sizeof v);
        return v;
    };
    I4 ended4{};
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const F4 e = load(elapsed + i) + dt;
        __builtin_memcpy(elapsed + i, &e, sizeof e);
        // The comparison yields all ones or zero per element, so OR-ing gathers over the whole
        // pass whether some tween ended.
        ended4 |= e >= load(duration + i) - eps;
        const F4 f = load(from + i);
        const F4 v = f + (load(to + i) - f) * curves::Of<E, F4>(e * load(inv + i));
        __builtin_memcpy(value + i, &v, sizeof v);
    }
    bool ended = (ended4[0] | ended4[1] | ended4[2] | ended4[3]) != 0;
    // Takes the up to three entries left over: with n = 10 the loop above covers 0 to 7 and this
    // one 8 and 9.
    for (; i < n; ++i) {
        const float e = elapsed[i] + dt;
        elapsed[i] = e;
        ended = ended || e >= duration[i] - eps;
        value[i] = from[i] + (to[i] - from[i]) * curves::Of<E, float>(e * inv[i]);
    }
    for (i = 0; i < n; ++i) *field[i] = value[i];
    return ended;
}

using StepFn = bool (*)(size_t, float, float, float*, const float*, const float*, const float*, const float*, float*,
                        float* const*);

template <size_t... I>
constexpr std::array<StepFn, sizeof...(I)> MakeSteps(std::index_sequence<I...>) {
    return {&StepAs<static_cast<Ease>(I)>...};
}
constexpr auto kSteps = MakeSteps(std::make_index_sequence<static_cast<size_t>(Ease::Count)>());

}  // namespace

void TweenLane::Push(const Entry& e) {
    m_slot.push_back(e.slot);
    m_field.push_back(e.field);
    m_elapsed.push_back(e.elapsed);
    m_duration.push_back(e.duration);
    m_invDuration.push_back(e.invDuration);
    m_from.push_back(e.from);
    m_to.push_back(e.to);
    m_value.push_back(0);
}

TweenLane::Entry TweenLane::Get(size_t i) const {
    return {m_slot[i], m_field[i], m_elapsed[i], m_duration[i], m_invDuration[i], m_from[i], m_to[i]};
}

uint32_t TweenLane::Remove(size_t i) {
    // Needs a non-empty lane, as size() - 1 would wrap at zero. m_value is not moved along,
    // because the next Step recomputes it before reading it.
    const size_t last = m_slot.size() - 1;
    uint32_t moved = std::numeric_limits<uint32_t>::max();
    if (i != last) {
        m_slot[i] = m_slot[last];
        m_field[i] = m_field[last];
        m_elapsed[i] = m_elapsed[last];
        m_duration[i] = m_duration[last];
        m_invDuration[i] = m_invDuration[last];
        m_from[i] = m_from[last];
        m_to[i] = m_to[last];
        moved = m_slot[i];
    }
    m_slot.pop_back();
    m_field.pop_back();
    m_elapsed.pop_back();
    m_duration.pop_back();
    m_invDuration.pop_back();
    m_from.pop_back();
    m_to.pop_back();
    m_value.pop_back();
    return moved;
}

void TweenLane::Clear() {
    m_slot.clear();
    m_field.clear();
    m_elapsed.clear();
    m_duration.clear();
    m_invDuration.clear();
    m_from.clear();
    m_to.clear();
    m_value.clear();
}

void TweenLane::Step(Ease ease, float dt, float timeEpsilon, std::vector<uint32_t>& ended) {
    const size_t n = m_slot.size();
    if (!n) return;
    const auto e = static_cast<size_t>(ease);
    // A curve outside the table falls back to the first routine instead of indexing past the end.
    const StepFn step = e < kSteps.size() ? kSteps[e] : kSteps[0];
    if (!step(n, dt, timeEpsilon, m_elapsed.data(), m_duration.data(), m_invDuration.data(), m_from.data(),
              m_to.data(), m_value.data(), m_field.data()))
        return;
    // Repeats the routine's own end test, so both must use the same epsilon. The indices come out
    // ascending, which lets the caller remove from the back.
    for (size_t i = 0; i < n; ++i)
        if (m_elapsed[i] >= m_duration[i] - timeEpsilon) ended.push_back(static_cast<uint32_t>(i));
}

}  // namespace kw
