#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace kw {

class GameObject;
class Transform;

// A piece of behaviour attached to a GameObject. Lifecycle, in order: Awake (after its fields
// are set, when its object first becomes active), OnEnable, Start (before its first Update),
// Update, LateUpdate (after every Update of the frame), OnDisable, OnDestroy.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& GetName() const override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return m_enableCalled; }

    // Defined in GameObject.h, which every user of these lookups includes.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Step routines run on this component and stop when it is destroyed or its object is
    // deactivated. The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A UI behaviour: hot walks over components test this flag instead of casting.
    bool isUi() const { return m_isUi; }

    bool IsAwake() const { return m_awoken; }
    bool IsDestroying() const { return m_destroying; }

protected:
    bool m_isUi = false;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false;
    bool m_destroying = false;
    bool m_inStartQueue = false;
    bool m_hasUpdate = true;
    int32_t m_updateIndex = -1;  // position in the engine's update list, -1 when absent
    uint32_t m_routineCount = 0;
    friend class RoutineScheduler;
    friend struct RoutineAccess;
    friend struct EngineAccess;
};

}  // namespace kw

