#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace kw {

// A controller document read into states, transitions, parameters and clips:
//   {"default": "idle",
//    "parameters": [{"name": "active", "type": "trigger"}, {"name": "Blend", "type": "float", "default": 0}],
//    "clips": {"pulse": {...AnimationClip...}},
//    "states": [{"name": "idle"},
//               {"name": "pulse", "clip": "pulse", "speed": 1,
//                "transitions": [{"to": "idle", "exitTime": 1}],
//                "behaviours": [{"type": "SomeBehaviour", "fields": {}}]}],
//    "anyState": [{"to": "pulse", "conditions": [{"parameter": "active"}]}]}
// A condition is {"parameter", "mode": if | ifNot | greater | less | equals | notEqual,
// "threshold"}; mode defaults to "if" (a set trigger, a true bool). A transition with
// "exitTime" waits until the state's normalised time reaches it. Parameter types: float, int,
// bool, trigger. A state's "clip" names a clip or holds one inline.
class AnimatorGraph {
public:
    enum class ParamType { Float, Int, Bool, Trigger };
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParamType type = ParamType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = -1;
        Mode mode = Mode::If;
        float threshold = 0;
    };
    struct Transition {
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        bool canTransitionToSelf = true;  // any-state transitions only
    };
    struct BehaviourDef {
        std::string type;
        nlohmann::json fields;
    };
    struct State {
        std::string name;
        int clip = -1;
        float speed = 1;
        std::vector<Transition> transitions;
        std::vector<BehaviourDef> behaviours;
    };

    // Reads what it can; every part it has to drop is described in problems.
    static AnimatorGraph FromJson(const nlohmann::json& document, std::vector<std::string>& problems);

    const std::vector<State>& states() const { return m_states; }
    const std::vector<Transition>& anyState() const { return m_anyState; }
    const std::vector<Parameter>& parameters() const { return m_parameters; }
    const std::vector<AnimationClip>& clips() const { return m_clips; }
    int defaultState() const { return m_default; }
    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;

private:
    std::vector<State> m_states;
    std::vector<Transition> m_anyState;
    std::vector<Parameter> m_parameters;
    std::vector<AnimationClip> m_clips;
    int m_default = -1;
};

}  // namespace kw
