#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"

namespace kw {

// The states and parameters of an animator (.controller.json). The animation work reads the
// whole document; the state names are what the game's random pickers choose from.
class AnimatorController : public Asset {
public:
    AnimatorController(std::string name, nlohmann::json document);

    const nlohmann::json& document() const { return m_document; }
    const std::vector<std::string>& states() const { return m_states; }
    const std::string& defaultState() const { return m_defaultState; }
    const std::vector<std::string>& parameters() const { return m_parameters; }

private:
    nlohmann::json m_document;
    std::vector<std::string> m_states;
    std::string m_defaultState;
    std::vector<std::string> m_parameters;
};

}  // namespace kw
