/*
 * Draws values from countList, removing each one, and writes the result to the animator as a
 * float. Next() refills the list only when it runs out, so a changed ValueMax counts from the next
 * refill.
 */
#include "src/scene/AnimatorRandomParam.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace kindwater {

int32_t AnimatorRandomParam::Next() {
    if (countList.empty()) {
        for (int32_t v = 0; v < ValueMax; ++v) countList.push_back(v);
        // Leaving out the last value prevents a repeat across the refill. With ValueMax 3 and
        // curIndex 0, the first round holds only 1 and 2; if it ends on 2, the next holds 0 and 1.
        std::erase(countList, curIndex);
    }
    // Reached with ValueMax 0, or with 1 when curIndex is 0; OnStateEnter then leaves the
    // parameter alone.
    if (countList.empty()) return -1;
    const int pick = kw::Random::Range(0, static_cast<int>(countList.size()));
    curIndex = countList[static_cast<size_t>(pick)];
    countList.erase(countList.begin() + pick);
    return curIndex;
}

void AnimatorRandomParam::OnStateEnter(kw::Animator& animator, const kw::AnimatorStateInfo&) {
    if (Next() < 0) return;
    if (isDebug) kw::Log::Info(ValueName + ":" + std::to_string(curIndex));
    animator.SetFloat(ValueName, static_cast<float>(curIndex));
}

// Absent fields keep their values. Fields are applied in turn, so those before a bad one stay
// changed.
bool AnimatorRandomParam::Configure(const nlohmann::json& fields, std::string& error) {
    if (auto it = fields.find("ValueName"); it != fields.end()) {
        if (!it->is_string()) {
            error = "ValueName must be a string";
            return false;
        }
        ValueName = it->get<std::string>();
    }
    if (auto it = fields.find("ValueMax"); it != fields.end()) {
        if (!it->is_number_integer()) {
            error = "ValueMax must be a whole number";
            return false;
        }
        ValueMax = it->get<int32_t>();
    }
    if (auto it = fields.find("isDebug"); it != fields.end()) {
        if (!it->is_boolean()) {
            error = "isDebug must be true or false";
            return false;
        }
        isDebug = it->get<bool>();
    }
    return true;
}

}  // namespace kindwater
