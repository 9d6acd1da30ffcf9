#pragma once
#include <functional>

#include "engine/anim/StateMachineBehaviour.h"

namespace kw {

// A state behaviour made of callbacks, for code that only wants to hear that a state (a
// closing animation, say) began or ended: animator->AddBehaviour<StateCallbacks>("out", ...).
class StateCallbacks final : public StateMachineBehaviour {
public:
    using Callback = std::function<void(Animator&, const AnimatorStateInfo&)>;

    StateCallbacks() = default;
    StateCallbacks(Callback enter, Callback exit, Callback update = {})
        : onEnter(std::move(enter)), onExit(std::move(exit)), onUpdate(std::move(update)) {}

    Callback onEnter, onExit, onUpdate;

    void OnStateEnter(Animator& a, const AnimatorStateInfo& i) override {
        if (onEnter) onEnter(a, i);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo& i) override {
        if (onExit) onExit(a, i);
    }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& i) override {
        if (onUpdate) onUpdate(a, i);
    }
};

}  // namespace kw
