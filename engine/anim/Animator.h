#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorGraph.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/assets/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/AssetRef.h"

namespace kw {

// Runs a controller's state machine on its object: parameters and triggers pick transitions,
// the current state's clip animates the object, and state behaviours hear of entries and exits.
// Steps in its own Update by scaled frame time. A trigger stays set until a transition uses it
// or it is reset.
class Animator : public Component {
public:
    AssetRef<AnimatorController> controller;
    float speed = 1.f;

    // Uses this controller instead of the asset path (nullptr: none).
    void SetController(AnimatorController* c);
    AnimatorController* runtimeController() const;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    // Whether a trigger is set and waiting for a transition.
    bool IsTriggerSet(const std::string& name) const;

    // Jumps to a state now (exit and enter behaviours run); false when there is no such state.
    bool Play(const std::string& stateName, float normalizedTime = 0.f);
    // Empty name when the controller has no states.
    AnimatorStateInfo GetCurrentStateInfo() const;
    const std::string& currentState() const;

    // Attaches a behaviour to a state of this animator; nullptr when there is no such state.
    template <class T, class... Args>
    T* AddBehaviour(const std::string& stateName, Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        return AttachBehaviour(stateName, std::move(b)) ? raw : nullptr;
    }
    // The first behaviour of type T on any state.
    template <class T>
    T* GetBehaviour() const {
        for (auto& s : m_states)
            for (auto& b : s.behaviours)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // Advances by dt seconds (already scaled); Update calls it with the frame time.
    void Step(float dt);

    void Awake() override;
    void Update() override;

private:
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct StateRuntime {
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    };

    // Reads the controller again when it changed; false when there is none.
    bool EnsureBuilt();
    int FindParam(const std::string& name, AnimatorGraph::ParamType type) const;
    bool Passes(const AnimatorGraph::Transition& t, int from) const;
    void Consume(const AnimatorGraph::Transition& t);
    void Enter(int state, float time);
    void Sample();
    AnimatorStateInfo InfoOf(int state, float time) const;
    bool AttachBehaviour(const std::string& stateName, std::unique_ptr<StateMachineBehaviour> b);
    template <class F>
    void Notify(int state, F&& call);

    Ref<AnimatorController> m_direct;
    bool m_directSet = false;
    Ref<AnimatorController> m_built;
    bool m_hasBuilt = false;
    AnimatorGraph m_graph;
    std::vector<Param> m_params;
    std::vector<StateRuntime> m_states;
    mutable std::vector<std::string> m_warned;
    mutable std::string m_missingPath;
    int m_current = -1;
    float m_time = 0;
};

}  // namespace kw
