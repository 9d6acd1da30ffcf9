#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kw {

class Object;

// Generation-checked slots: every live Object owns one; a Ref remembers slot and generation,
// so it reads empty once its object is gone, without owning anything.
class ObjectTable {
public:
    struct Slot {
        Object* ptr = nullptr;
        uint32_t generation = 0;
    };
    static uint32_t Acquire(Object* obj, uint32_t& generation);
    static void Release(uint32_t slot);
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot == 0 || slot >= slots().size()) return nullptr;
        const Slot& s = slots()[slot];
        return s.generation == generation ? s.ptr : nullptr;
    }
    static size_t LiveCount();
    // Called with the slot of every object as it goes (one watcher: the tween pool, which
    // drops the tweens of destroyed targets).
    static void SetReleaseWatch(void (*watch)(uint32_t slot)) { s_releaseWatch = watch; }

private:
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeList();
    static inline void (*s_releaseWatch)(uint32_t) = nullptr;
};

// Base of everything a Ref can point at: game objects, components, assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t InstanceId() const { return m_slot; }
    uint32_t Generation() const { return m_generation; }

    virtual const std::string& GetName() const = 0;

    // Drops the slot so every Ref reads empty from now on, while the memory is still valid.
    void InvalidateRefs();

private:
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
    bool m_released = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {
        if (obj) {
            m_slot = obj->InstanceId();
            m_generation = obj->Generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(ObjectTable::Resolve(m_slot, m_generation)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return m_slot == o.m_slot && m_generation == o.m_generation; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { m_slot = 0; m_generation = 0; }
    // True when the Ref was set at some point, even if its object is gone now.
    bool WasSet() const { return m_slot != 0; }

private:
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

}  // namespace kw
