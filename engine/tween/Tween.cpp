/*
 * Forwards the calls on a tween handle to the TweenPool, passing the handle itself so the pool can
 * tell by slot and generation which tween is meant. The handle holds no tween state, and the
 * builder calls return the same handle so that they can be chained.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenPool.h"

namespace kw {

Tween& Tween::SetEase(Ease ease) {
    TweenPool::Get().SetEase(*this, ease);
    return *this;
}

Tween& Tween::SetEase(std::string_view name) {
    if (auto ease = Easing::FromName(name)) return SetEase(*ease);
    Log::Warning("Tween: unknown ease \"", name, "\"; use a curve name such as Linear, OutExpo or InOutQuad");
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenPool::Get().SetDelay(*this, seconds);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    TweenPool::Get().SetIgnoreTimeScale(*this, ignore);
    return *this;
}

// The pool takes start values as four floats, so unused places are filled with 0; the Vec3 form
// leaves only the last one unused.
Tween& Tween::From(float value) {
    TweenPool::Get().SetFrom(*this, {value, 0, 0, 0});
    return *this;
}

Tween& Tween::From(Vec3 value) {
    TweenPool::Get().SetFrom(*this, {value.x, value.y, value.z, 0});
    return *this;
}

Tween& Tween::From(Color value) {
    TweenPool::Get().SetFrom(*this, {value.r, value.g, value.b, value.a});
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    TweenPool::Get().SetOnComplete(*this, std::move(callback));
    return *this;
}

// The function is stored, not run here; moving it avoids copying what it captured.
Tween& Tween::Then(std::function<Tween()> next) {
    TweenPool::Get().SetThen(*this, std::move(next));
    return *this;
}

void Tween::Kill(bool complete) { TweenPool::Get().Kill(*this, complete); }
bool Tween::IsActive() const { return TweenPool::Get().IsActive(*this); }
float Tween::Elapsed() const { return TweenPool::Get().Elapsed(*this); }
float Tween::Duration() const { return TweenPool::Get().Duration(*this); }

}  // namespace kw
