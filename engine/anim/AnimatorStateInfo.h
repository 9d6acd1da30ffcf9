#pragma once
#include <string>

namespace kw {

// Where an animator stands in a state, as behaviours and callers see it.
struct AnimatorStateInfo {
    std::string name;
    float time = 0;            // seconds since the state was entered
    float length = 0;          // of the state's clip; 0 without one
    bool loop = false;
    float normalizedTime = 0;  // time / length: 1 at the end of a one-time clip, 2.5 in a loop's third pass
};

}  // namespace kw
