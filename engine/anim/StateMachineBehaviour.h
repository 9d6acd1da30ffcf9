#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorStateInfo.h"

namespace kw {

class Animator;

// Behaviour attached to one state of an animator: told when the state is entered, each frame
// it stays, and when it is left. A controller lists them by registered type name with their
// fields ({"type": "Name", "fields": {...}}); code can add them to an animator directly.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}

    // Reads the fields a controller gives; false (with error) rejects them.
    virtual bool Configure(const nlohmann::json& fields, std::string& error) {
        (void)fields;
        (void)error;
        return true;
    }

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Register(const std::string& typeName, Factory factory);
    template <class T>
    static void Register(const std::string& typeName) {
        Register(typeName, [] { return std::make_unique<T>(); });
    }
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& typeName);
};

}  // namespace kw
