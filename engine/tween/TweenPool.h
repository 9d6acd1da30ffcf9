#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenLane.h"

namespace kw {

class Object;
class Transform;

// Storage and stepping of every tween: a dense array of small plain records walked once per
// frame, plus slot-indexed side tables for what the walk rarely touches (callbacks, wide
// values, the per-target lists). Slots are recycled through a free list and carry a
// generation, so nothing is allocated per tween once the arrays have grown. Running
// float-field tweens, most of any crowd, move into lanes by curve, stepped column-wise;
// they leave their lane when they end or when a setting of theirs changes. A destroyed
// target's tweens are dropped before the lanes step, so the lanes never check targets.
// Internal to the tween library; the public face is TweenSystem and Tween.
class TweenPool {
public:
    enum class Kind : uint8_t { Field, LocalPosition, Position, LocalScale, CustomFloat, CustomVec3, CustomColor };

    struct Request {
        Object* target = nullptr;
        Kind kind = Kind::Field;
        void* ptr = nullptr;   // the float field, or the transform
        uintptr_t property = 0;  // same target and property: the newer tween replaces the older
        float duration = 0;
        Vec4 end;
    };

    // The getter and setter of a custom tween, typed by what it drives.
    struct FloatBinding {
        std::function<float()> get;
        std::function<void(float)> set;
    };
    struct Vec3Binding {
        std::function<Vec3()> get;
        std::function<void(Vec3)> set;
    };
    struct ColorBinding {
        std::function<Color()> get;
        std::function<void(Color)> set;
    };
    using Binding = std::variant<std::monostate, FloatBinding, Vec3Binding, ColorBinding>;

    static TweenPool& Get();
    ~TweenPool();

    Tween Create(const Request& request);
    void Bind(Tween t, Binding binding);

    bool IsActive(Tween t) const;
    void SetEase(Tween t, Ease ease);
    void SetDelay(Tween t, float seconds);
    void SetIgnoreTimeScale(Tween t, bool ignore);
    void SetFrom(Tween t, Vec4 value);
    void SetOnComplete(Tween t, std::function<void()> callback);
    void SetThen(Tween t, std::function<Tween()> next);
    float Elapsed(Tween t) const;
    float Duration(Tween t) const;

    void Kill(Tween t, bool complete);
    int KillTweensOf(const Object* target, bool complete);
    bool IsTweening(const Object* target) const;
    void KillAllSilently();
    size_t ActiveCount() const { return m_live; }

    void Update(float deltaTime, float unscaledDeltaTime);

private:
    enum Flag : uint8_t { Dead = 1, Started = 2, Unscaled = 4, FromSet = 8, Done = 16 };

    // Walked every frame; kept small so 64k of them stay cache-friendly.
    struct Hot {
        uint32_t targetId = 0, targetGen = 0;
        void* ptr = nullptr;
        float elapsed = 0, delay = 0, duration = 0, invDuration = 0;
        float from = 0, to = 0;  // the float kinds; wider values live in Cold
        uint32_t slot = 0;
        Kind kind = Kind::Field;
        Ease ease = Ease::Linear;
        uint8_t flags = 0;
    };
    static constexpr uint8_t kNoLane = 0xFF;
    struct Meta {
        uint64_t sequence = 0;  // creation order, the order completions run in
        uint8_t lane = kNoLane;  // the lane holding it, or kNoLane: m_hot[dense]
        uint32_t dense = 0;
        uint32_t generation = 1;
        uint32_t prev = 0, next = 0;  // the target's list, as slot + 1 (0: none)
        uint32_t targetId = 0, targetGen = 0;
        uintptr_t property = 0;
        bool live = false;
    };
    struct Cold {
        Vec4 from, to;
        std::function<void()> onComplete;
        std::function<Tween()> then;
        Binding binding;
    };
    // Which live tween animates a (target, property) pair, so a new tween finds the one it
    // replaces at once. Open addressing with linear probing; slots stored + 1 (0: empty).
    struct PropertyIndex {
        struct Entry {
            uint32_t targetId = 0, targetGen = 0;
            uintptr_t property = 0;
            uint32_t slot = 0;
        };
        std::vector<Entry> table;
        size_t count = 0;

        uint32_t Find(uint32_t targetId, uint32_t targetGen, uintptr_t property) const;
        void Insert(uint32_t targetId, uint32_t targetGen, uintptr_t property, uint32_t slot);
        void Erase(uint32_t targetId, uint32_t targetGen, uintptr_t property, uint32_t slot);

    private:
        size_t Home(uint32_t targetId, uint32_t targetGen, uintptr_t property) const;
        size_t Probe(uint32_t targetId, uint32_t targetGen, uintptr_t property) const;
    };
    struct Finished {
        uint32_t slot, generation;
        float leftover;
    };

    TweenPool();
    // The live record of t, moved out of its lane first; nullptr when t is stale.
    Hot* Find(Tween t);
    bool Live(Tween t) const;
    void MoveToLane(size_t i);
    // Takes slot's tween out of its lane into m_hot, as a started record; answers its index.
    size_t Unlane(uint32_t slot);
    void StepLanes(float deltaTime, float unscaledDeltaTime);
    static size_t LaneIndex(Ease ease, bool unscaled) { return static_cast<size_t>(ease) * 2 + (unscaled ? 1 : 0); }
    void ReapDestroyedTargets();
    // Advances record i by dt. May run user getters and setters, so callers re-read m_hot.
    void Step(size_t i, float dt);
    void Begin(size_t i);
    void Apply(size_t i, float eased, bool atEnd);
    void Release(uint32_t slot);
    void Link(uint32_t slot, uint32_t targetId);
    void Unlink(uint32_t slot);
    void Compact();
    void RunFinished();

    std::vector<Hot> m_hot;
    std::vector<Meta> m_meta;
    std::deque<Cold> m_cold;  // a deque: a running callback stays put while tweens are added
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_targetHead;  // by object instance id: first tween slot + 1
    PropertyIndex m_byProperty;
    std::vector<Finished> m_finished;
    std::vector<TweenLane> m_lanes;
    std::vector<uint32_t> m_ended;
    std::vector<uint32_t> m_destroyed;  // instance ids of targets gone since the last reap
    uint64_t m_sequence = 0;
    size_t m_holes = 0;
    size_t m_live = 0;
    bool m_updating = false;
};

}  // namespace kw
