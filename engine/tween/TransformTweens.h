#pragma once
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace kw {

// The transform tweens by their everyday names. Position tweens (local or world) share one
// property, so a new move replaces a running one; so do scale tweens.
inline Tween DOLocalMove(Transform* t, Vec3 end, float duration) { return TweenSystem::ToLocalPosition(t, end, duration); }
inline Tween DOMove(Transform* t, Vec3 end, float duration) { return TweenSystem::ToPosition(t, end, duration); }
inline Tween DOScale(Transform* t, Vec3 end, float duration) { return TweenSystem::ToLocalScale(t, end, duration); }
inline Tween DOScale(Transform* t, float end, float duration) { return TweenSystem::ToLocalScale(t, {end, end, end}, duration); }
// Kills the tweens whose target is this object (a transform, an image, a source...).
inline int DOKill(const Object* target, bool complete = false) { return TweenSystem::KillTweensOf(target, complete); }

}  // namespace kw
