/*
 * Handles a component's own side of its life: enabling and disabling it, and starting and stopping
 * its routines. m_enabled is what was asked for, while m_enableCalled tells whether the component
 * is switched on in fact, which also needs a live, active object. GameObject makes the same
 * transitions when a whole object is switched, and both keep the Engine's update list in step.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace kw {

Component::Component() = default;
// Whatever was gathered from the tree may point at this component.
Component::~Component() { Transform::MarkTreeChanged(); }

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

const std::string& Component::GetName() const {
    static const std::string empty;
    return m_gameObject ? m_gameObject->name() : empty;
}

void Component::SetEnabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    Transform::MarkTreeChanged();
    if (m_gameObject) transform()->MarkLayoutDirty();
    // The wish is stored by now; for an inactive object, GameObject::ActivateRecursive acts on it
    // later.
    if (!m_gameObject || !m_gameObject->IsLive() || m_destroying) return;
    if (!m_gameObject->activeInHierarchy()) return;
    if (value && !m_enableCalled) {
        if (!m_awoken) {
            m_awoken = true;
            Awake();
        }
        // Awake may have disabled this component, enabled it through a nested call or begun its
        // destruction, so the state is read again.
        if (!m_enabled || m_enableCalled || m_destroying) return;
        m_enableCalled = true;
        Engine::RegisterEnabled(this);
        OnEnable();
    } else if (!value && m_enableCalled) {
        m_enableCalled = false;
        Engine::UnregisterEnabled(this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (m_destroying || !m_gameObject || !m_gameObject->activeInHierarchy()) {
        Log::Warning("Routine couldn't be started because the object '", GetName(),
                     "' is inactive or being destroyed; activate it first");
        return {};
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }

void Component::StopAllRoutines() {
    if (m_routineCount) RoutineScheduler::StopAll(this);
}

}  // namespace kw
