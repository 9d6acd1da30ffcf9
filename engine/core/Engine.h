#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace kw {

class Component;
class GameObject;
class Object;

// The frame loop. Tick(dt) runs, in order: input → Update → step routines → tweens →
// LateUpdate → end-of-frame destruction → draw. Subsystems that are not components (input,
// tweens, drawing) hook into their phase.
class Engine {
public:
    enum class Phase { Input, Tweens, Draw, EndOfFrame };
    using Hook = std::function<void(float deltaTime)>;

    static void Tick(float realDelta);
    // Registers a hook; the id removes it again.
    static int AddHook(Phase phase, Hook hook);
    static void RemoveHook(int id);
    // Entries in the hook list: a hook removed while a frame runs stays until the frame ends.
    static size_t HookCount();

    // Destroys every object, scene, routine and hook and resets time: a fresh engine.
    static void Reset();

    static size_t UpdateListSize();

    // Bookkeeping for the object model (called by GameObject and Component).
    static void RegisterEnabled(Component* c);
    static void UnregisterEnabled(Component* c);
    static void QueueDestroy(Object* obj);
    static void FlushDestroyed();
};

}  // namespace kw
