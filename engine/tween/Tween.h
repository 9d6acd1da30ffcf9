#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace kw {

// A handle on one running tween and its fluent builder. It is a plain value: once the tween
// ends (completed, killed, or its target destroyed) the handle goes stale and every call on
// it does nothing, even if the tween's storage has been reused since.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // An unknown name logs a warning and keeps the current curve.
    Tween& SetEase(std::string_view name);
    // Waits this long before the tween starts; the start value is read when it does.
    Tween& SetDelay(float seconds);
    // Runs on real frame time, unaffected by the time scale (pause menus, fades over a freeze).
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Starts from this value instead of the current one, and sets it on the target at once.
    Tween& From(float value);
    Tween& From(Vec3 value);
    Tween& From(Color value);
    // Called once, in the frame the time runs out, after the end value is set. The tween is
    // already over then, so the callback may start another on the same property.
    Tween& OnComplete(std::function<void()> callback);
    // Makes the tween that follows when this one completes and hands it the part of the frame
    // left over, so a chain keeps time exactly. A kill, even a completing one, ends the chain.
    Tween& Then(std::function<Tween()> next);

    // Stops the tween; with complete, it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool IsActive() const;
    // Seconds run so far, after the delay; 0 for a stale handle.
    float Elapsed() const;
    float Duration() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenPool;
    Tween(uint32_t slot, uint32_t generation) : m_slot(slot), m_generation(generation) {}

    uint32_t m_slot = 0;
    uint32_t m_generation = 0;  // pool generations start at 1, so a default handle is stale
};

}  // namespace kw
