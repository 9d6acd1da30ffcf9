/*
 * Picks the state names, parameter names and default state out of a controller document once, on
 * construction, and keeps the whole document beside them. Entries without a string name are left
 * out of the lists but stay in the document.
 */
#include "engine/assets/AnimatorController.h"

#include <algorithm>

namespace kw {

AnimatorController::AnimatorController(std::string name, nlohmann::json document)
    : Asset(std::move(name)), m_document(std::move(document)) {
    if (!m_document.is_object()) return;
    if (auto it = m_document.find("states"); it != m_document.end() && it->is_array())
        for (auto& s : *it)
            if (s.is_object() && s.contains("name") && s["name"].is_string()) m_states.push_back(s["name"]);
    if (auto it = m_document.find("parameters"); it != m_document.end() && it->is_array())
        for (auto& p : *it)
            if (p.is_object() && p.contains("name") && p["name"].is_string()) m_parameters.push_back(p["name"]);
    if (auto it = m_document.find("default"); it != m_document.end() && it->is_string()) m_defaultState = *it;
    // Without a usable "default" the first named state is taken: states Idle, Run give Idle.
    if (m_defaultState.empty() && !m_states.empty()) m_defaultState = m_states.front();
}

}  // namespace kw
