/*
 * Turns the public calls into requests to the one TweenPool and ties the pool to the engine's
 * frame. The functions that start a tween check their arguments, then go through Make, which
 * installs the frame hook if it is absent before creating the tween. A weak token shows whether
 * that hook still exists; when it has expired, leftover tweens are dropped before the pool is used
 * or queried. Invalid arguments give a warning and an empty handle.
 */
#include "engine/tween/TweenSystem.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPool.h"

namespace kw {
namespace {

// The hook holds a token; Engine::Reset drops the hook and with it the last copy of the
// token, which is how the system notices a fresh engine.
std::weak_ptr<int>& HookToken() {
    static std::weak_ptr<int> token;
    return token;
}

// A fresh engine has destroyed every target, so tweens from before the reset are dropped.
void DropStaleEngine() {
    // The token also reads as expired before the first Install, when the pool is still empty and
    // the count makes this do nothing.
    if (HookToken().expired() && TweenPool::Get().ActiveCount()) TweenPool::Get().KillAllSilently();
}

bool CheckTarget(const Object* target, const char* what) {
    if (target) return true;
    Log::Warning("Tween: ", what, " was given no target; pass the object whose value it animates");
    return false;
}

Tween Make(TweenPool::Request request) {
    TweenSystem::Install();
    return TweenPool::Get().Create(request);
}

Vec4 AsVec4(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec4 AsVec4(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void TweenSystem::Install() {
    if (!HookToken().expired()) return;
    // Has to come before the new token is stored; after that the expired token, the only sign of a
    // reset, is gone.
    DropStaleEngine();
    auto token = std::make_shared<int>(0);
    HookToken() = token;
    // The lambda's copy keeps the token alive once the local one goes out of scope. The hook's dt
    // serves as the scaled time, and the unscaled time is fetched on each run.
    Engine::AddHook(Engine::Phase::Tweens, [token](float dt) { TweenPool::Get().Update(dt, Time::unscaledDeltaTime()); });
}

Tween TweenSystem::To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration, TweenProperty property) {
    if (!CheckTarget(target, "To")) return {};
    const Tween t = Make({target, TweenPool::Kind::CustomFloat, nullptr, static_cast<uintptr_t>(property), duration,
                          {end, 0, 0, 0}});
    // Bound after creation, which is early enough: the getter is first called when the tween takes
    // its first step, not here.
    TweenPool::Get().Bind(t, TweenPool::FloatBinding{std::move(getter), std::move(setter)});
    return t;
}

Tween TweenSystem::To(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                      float duration, TweenProperty property) {
    if (!CheckTarget(target, "To")) return {};
    const Tween t = Make({target, TweenPool::Kind::CustomVec3, nullptr, static_cast<uintptr_t>(property), duration,
                          AsVec4(end)});
    TweenPool::Get().Bind(t, TweenPool::Vec3Binding{std::move(getter), std::move(setter)});
    return t;
}

Tween TweenSystem::To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                      float duration, TweenProperty property) {
    if (!CheckTarget(target, "To")) return {};
    const Tween t = Make({target, TweenPool::Kind::CustomColor, nullptr, static_cast<uintptr_t>(property), duration,
                          AsVec4(end)});
    TweenPool::Get().Bind(t, TweenPool::ColorBinding{std::move(getter), std::move(setter)});
    return t;
}

Tween TweenSystem::ToField(Object* target, float* field, float end, float duration) {
    if (!CheckTarget(target, "ToField")) return {};
    if (!field) {
        Log::Warning("Tween: ToField was given no field; pass the address of a float inside the target");
        return {};
    }
    // The field's address doubles as its property key, so a second tween on the same field
    // replaces the first. The field must live as long as the target, because only the target is
    // checked before writing.
    return Make({target, TweenPool::Kind::Field, field, reinterpret_cast<uintptr_t>(field), duration, {end, 0, 0, 0}});
}

Tween TweenSystem::DelayedCall(Object* host, float seconds, std::function<void()> callback) {
    if (!CheckTarget(host, "DelayedCall")) return {};
    // A tween with no binding: it reads and writes nothing and merely lets the time pass. Property
    // 0 lets several calls wait on one host. Killing it drops the callback, unless it is killed
    // with complete set, which runs the callback at once.
    Tween t = Make({host, TweenPool::Kind::CustomFloat, nullptr, 0, seconds, {}});
    t.OnComplete(std::move(callback));
    return t;
}

Tween TweenSystem::ToLocalPosition(Transform* target, Vec3 end, float duration) {
    if (!CheckTarget(target, "ToLocalPosition")) return {};
    // Shares its property with ToPosition, so a local and a world move of one transform replace
    // each other instead of both writing. The pointer is stored from a Transform*, the type the
    // pool casts it back to.
    return Make({target, TweenPool::Kind::LocalPosition, target, static_cast<uintptr_t>(TweenProperty::Position),
                 duration, AsVec4(end)});
}

Tween TweenSystem::ToPosition(Transform* target, Vec3 end, float duration) {
    if (!CheckTarget(target, "ToPosition")) return {};
    return Make({target, TweenPool::Kind::Position, target, static_cast<uintptr_t>(TweenProperty::Position), duration,
                 AsVec4(end)});
}

Tween TweenSystem::ToLocalScale(Transform* target, Vec3 end, float duration) {
    if (!CheckTarget(target, "ToLocalScale")) return {};
    // Scale is a property of its own, so this runs alongside a move of the same transform.
    return Make({target, TweenPool::Kind::LocalScale, target, static_cast<uintptr_t>(TweenProperty::Scale), duration,
                 AsVec4(end)});
}

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
    // Drops tweens from before a reset first, so they are neither completed nor counted.
    DropStaleEngine();
    return TweenPool::Get().KillTweensOf(target, complete);
}

bool TweenSystem::IsTweening(const Object* target) {
    DropStaleEngine();
    return TweenPool::Get().IsTweening(target);
}

size_t TweenSystem::ActiveCount() {
    DropStaleEngine();
    return TweenPool::Get().ActiveCount();
}

// Needs no check for a fresh engine, since everything goes either way; no completion callback
// runs.
void TweenSystem::KillAll() { TweenPool::Get().KillAllSilently(); }

// Steps the pool directly and does not install the hook. Where the hook is installed too, its own
// update comes on top of this one.
void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    TweenPool::Get().Update(deltaTime, unscaledDeltaTime);
}

}  // namespace kw
