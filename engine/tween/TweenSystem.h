#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace kw {

class Object;
class Transform;

// What a tween animates on its target. Starting a tween on the same property of the same
// target kills the older one; None opts out. Field tweens use the field's address.
enum class TweenProperty : uintptr_t { None = 0, Position, Scale, Alpha, Color, Volume, Custom };

// Every tween runs here, stepped once per frame in the engine's tween phase by scaled frame
// time. A tween lives until it completes, is killed, or its target is destroyed; the last
// ends it silently (no end value, no callback).
//
// A helper for a new component is one line over ToField (a plain float member) or To (a
// getter and setter pair), e.g.
//   Tween DOFade(CanvasGroup* g, float a, float d) { return TweenSystem::ToField(g, &g->alpha, a, d); }
//   Tween DOFade(AudioSource* s, float v, float d) {
//       return TweenSystem::To(s, [s] { return s->volume(); }, [s](float x) { s->SetVolume(x); }, v, d,
//                              TweenProperty::Volume); }
class TweenSystem {
public:
    // Hooks the system into the current engine. Every way of making a tween calls it, and it
    // is cheap; after an Engine::Reset it starts afresh, dropping tweens of the old engine.
    static void Install();

    // Drives a float, a vector or a colour through a getter and a setter. The start value is
    // read from the getter when the tween starts (after its delay). Both are called only while
    // target lives, so they may hold its raw pointer.
    static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration, TweenProperty property = TweenProperty::None);
    static Tween To(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                    float duration, TweenProperty property = TweenProperty::None);
    static Tween To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration, TweenProperty property = TweenProperty::None);
    // The fast path: a float that lives inside target (so it dies with it). No call per frame.
    static Tween ToField(Object* target, float* field, float end, float duration);

    // Runs callback after seconds, unless host is destroyed first; a spacer inside a Then chain.
    static Tween DelayedCall(Object* host, float seconds, std::function<void()> callback);

    static Tween ToLocalPosition(Transform* target, Vec3 end, float duration);
    static Tween ToPosition(Transform* target, Vec3 end, float duration);
    static Tween ToLocalScale(Transform* target, Vec3 end, float duration);

    // Kills every tween of target (the tween's target object, not its children); with
    // complete, each first jumps to its end value and runs its OnComplete. Returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target);
    static size_t ActiveCount();
    // Kills every tween silently.
    static void KillAll();

    // One frame of tweening; the engine hook calls this, benchmarks may call it directly.
    static void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace kw
