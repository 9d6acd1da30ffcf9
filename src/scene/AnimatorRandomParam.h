#pragma once
#include <string>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"

namespace kindwater {

// On each entry of its state, sets a float parameter to a value from 0 to ValueMax - 1 drawn
// without repeats from a shuffled cycle; no value comes twice in a row.
class AnimatorRandomParam : public kw::StateMachineBehaviour {
public:
    std::string ValueName;
    int32_t ValueMax = 0;
    bool isDebug = false;
    std::vector<int32_t> countList;
    int32_t curIndex = 0;

    void OnStateEnter(kw::Animator& animator, const kw::AnimatorStateInfo& state) override;
    bool Configure(const nlohmann::json& fields, std::string& error) override;
    // The draw alone: the next value, or -1 when there is none to draw.
    int32_t Next();
};

}  // namespace kindwater
