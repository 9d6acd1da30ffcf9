/*
 * Turns a controller's JSON document into a graph whose parts refer to each other by index instead
 * of by name. The order of reading matters: parameters, clips and state names come first, because
 * transitions, conditions and states look them up. Parts that cannot be used are left out and the
 * rest is still read, with messages gathered in problems for the caller to log. Finished lists are
 * not reordered, since that would break the stored indices.
 */
#include "engine/anim/AnimatorGraph.h"

#include <cmath>
#include <map>

namespace kw {
namespace {
using Graph = AnimatorGraph;

// Matches the exact lower-case word. On an unknown word out is left alone and the caller decides
// what to drop.
bool ReadParamType(const std::string& s, Graph::ParamType& out) {
    static const std::map<std::string, Graph::ParamType> types = {
        {"float", Graph::ParamType::Float}, {"int", Graph::ParamType::Int},
        {"bool", Graph::ParamType::Bool}, {"trigger", Graph::ParamType::Trigger}};
    auto it = types.find(s);
    if (it == types.end()) return false;
    out = it->second;
    return true;
}

bool ReadMode(const std::string& s, Graph::Mode& out) {
    static const std::map<std::string, Graph::Mode> modes = {
        {"if", Graph::Mode::If}, {"ifNot", Graph::Mode::IfNot}, {"greater", Graph::Mode::Greater},
        {"less", Graph::Mode::Less}, {"equals", Graph::Mode::Equals}, {"notEqual", Graph::Mode::NotEqual}};
    auto it = modes.find(s);
    if (it == modes.end()) return false;
    out = it->second;
    return true;
}

// The fallback also replaces a value of the wrong type or one that is not finite as a float, so
// "speed": "fast" reads as the fallback 1 and the state is kept.
float Number(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    const float v = it->get<float>();
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

// The index returned is what transitions store and what the animator uses for its own per-state
// list. FromJson also calls this on the half-filled list to detect duplicates.
int AnimatorGraph::FindState(const std::string& name) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorGraph::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimatorGraph AnimatorGraph::FromJson(const nlohmann::json& doc, std::vector<std::string>& problems) {
    AnimatorGraph g;
    if (!doc.is_object()) {
        problems.push_back("the controller is not a JSON object");
        return g;
    }

    if (auto it = doc.find("parameters"); it != doc.end() && it->is_array()) {
        for (const auto& p : *it) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
                problems.push_back("a parameter without a name is dropped");
                continue;
            }
            Parameter param;
            param.name = p["name"];
            // Checks only parameters already kept. One dropped for its unknown type does not block
            // a later entry of the same name.
            if (g.FindParameter(param.name) >= 0) {
                problems.push_back("parameter '" + param.name + "' is listed twice; the first is kept");
                continue;
            }
            const std::string type = p.value("type", std::string("float"));
            if (!ReadParamType(type, param.type)) {
                problems.push_back("parameter '" + param.name + "' has unknown type '" + type +
                                   "' (float, int, bool, trigger); it is dropped");
                continue;
            }
            if (auto d = p.find("default"); d != p.end()) {
                if (d->is_boolean()) param.defaultBool = *d;
                else if (d->is_number()) {
                    // A number fills all three forms, so the one matching the parameter's type is
                    // right whichever it is: 2.7 gives float 2.7, int 2 and bool true.
                    param.defaultFloat = Number(p, "default", 0);
                    param.defaultInt = static_cast<int>(param.defaultFloat);
                    param.defaultBool = param.defaultFloat != 0;
                }
            }
            g.m_parameters.push_back(std::move(param));
        }
    }

    // Needed only while reading; states keep the index into m_clips.
    std::map<std::string, int> clipByName;
    if (auto it = doc.find("clips"); it != doc.end() && it->is_object()) {
        for (auto c = it->begin(); c != it->end(); ++c) {
            AnimationClip clip;
            std::string error;
            if (!AnimationClip::FromJson(c.key(), c.value(), clip, error)) {
                problems.push_back(error);
                continue;
            }
            // Recorded just before the push, so the size is the index the clip is about to get.
            clipByName[c.key()] = static_cast<int>(g.m_clips.size());
            g.m_clips.push_back(std::move(clip));
        }
    }

    const nlohmann::json* states = nullptr;
    if (auto it = doc.find("states"); it != doc.end() && it->is_array()) states = &*it;
    if (states) {
        // Names first, so a transition may point at a later state.
        for (const auto& s : *states) {
            // Skipped without a message, because the second pass over the states reports it.
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
            State st;
            st.name = s["name"];
            if (g.FindState(st.name) >= 0) {
                problems.push_back("state '" + st.name + "' is listed twice; the first is kept");
                continue;
            }
            // Only the name is filled in for now. The list must not grow after this loop: the
            // second pass sizes its done flags by it and holds references into it.
            g.m_states.push_back(std::move(st));
        }
    }

    // Shared by the states' own lists and the any-state list; from is used only in messages. A
    // transition is added to out only after all its parts have been resolved, so the animator can
    // use its indices without checking them.
    auto readTransitions = [&](const nlohmann::json& list, const std::string& from, std::vector<Transition>& out) {
        if (!list.is_array()) return;
        for (const auto& t : list) {
            if (!t.is_object()) continue;
            Transition tr;
            const std::string to = t.value("to", std::string());
            tr.to = g.FindState(to);
            if (tr.to < 0) {
                problems.push_back("a transition from " + from + " goes to unknown state '" + to + "'; it is dropped");
                continue;
            }
            if (t.contains("exitTime")) {
                tr.hasExitTime = true;
                // A negative exit time becomes 0, and one that is not a number becomes 1, the end
                // of the clip's first round.
                tr.exitTime = std::max(0.f, Number(t, "exitTime", 1));
            }
            tr.canTransitionToSelf = t.value("canTransitionToSelf", true);
            bool ok = true;
            if (auto cs = t.find("conditions"); cs != t.end() && cs->is_array()) {
                for (const auto& c : *cs) {
                    Condition cond;
                    const std::string pname = c.is_object() ? c.value("parameter", std::string()) : std::string();
                    cond.parameter = g.FindParameter(pname);
                    if (cond.parameter < 0) {
                        problems.push_back("a transition from " + from + " tests unknown parameter '" + pname +
                                           "'; it is dropped");
                        // One bad condition drops the whole transition. Leaving out just the
                        // condition would let the transition fire in cases the document rules out.
                        ok = false;
                        break;
                    }
                    const std::string mode = c.value("mode", std::string("if"));
                    if (!ReadMode(mode, cond.mode)) {
                        problems.push_back("a transition from " + from + " has unknown mode '" + mode + "'; it is dropped");
                        ok = false;
                        break;
                    }
                    cond.threshold = Number(c, "threshold", 0);
                    tr.conditions.push_back(cond);
                }
            }
            if (!ok) continue;
            // With nothing to wait for, it would pass on every step and its state would be left as
            // soon as it was entered.
            if (tr.conditions.empty() && !tr.hasExitTime) {
                problems.push_back("a transition from " + from + " to '" + to +
                                   "' has neither conditions nor an exit time; it is dropped");
                continue;
            }
            out.push_back(std::move(tr));
        }
    };

    if (states) {
        std::vector<bool> done(g.m_states.size(), false);
        for (const auto& s : *states) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                problems.push_back("a state without a name is dropped");
                continue;
            }
            // Never -1, since the first pass stored every name that gets past the check above. For
            // a repeated name it is the first entry's index, and done keeps a later entry from
            // overwriting that state.
            const int index = g.FindState(s["name"]);
            if (done[static_cast<size_t>(index)]) continue;  // the dropped duplicate
            done[static_cast<size_t>(index)] = true;
            State& st = g.m_states[static_cast<size_t>(index)];
            st.speed = Number(s, "speed", 1);
            if (auto c = s.find("clip"); c != s.end()) {
                if (c->is_string()) {
                    auto found = clipByName.find(*c);
                    // The state itself stays, without a clip, so transitions that lead to it
                    // remain valid.
                    if (found == clipByName.end())
                        problems.push_back("state '" + st.name + "' names unknown clip '" + c->get<std::string>() + "'");
                    else
                        st.clip = found->second;
                } else if (c->is_object()) {
                    AnimationClip clip;
                    std::string error;
                    if (AnimationClip::FromJson(st.name, *c, clip, error)) {
                        // An inline clip shares the list with the named ones but is not entered in
                        // clipByName, so other states cannot refer to it. It carries the state's
                        // name.
                        st.clip = static_cast<int>(g.m_clips.size());
                        g.m_clips.push_back(std::move(clip));
                    } else {
                        problems.push_back(error);
                    }
                }
            }
            if (auto t = s.find("transitions"); t != s.end()) readTransitions(*t, "'" + st.name + "'", st.transitions);
            if (auto b = s.find("behaviours"); b != s.end() && b->is_array()) {
                for (const auto& entry : *b) {
                    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                        problems.push_back("state '" + st.name + "' has a behaviour without a type");
                        continue;
                    }
                    // The fields are kept as raw JSON and not checked here; the animator passes
                    // them to the behaviour's Configure when it builds. Missing fields become an
                    // empty object.
                    st.behaviours.push_back({entry["type"], entry.value("fields", nlohmann::json::object())});
                }
            }
        }
    }
    // Possible only now that all state names are known; these transitions go in a list of their
    // own, as they belong to no single state.
    if (auto a = doc.find("anyState"); a != doc.end()) readTransitions(*a, "any state", g.m_anyState);

    if (auto d = doc.find("default"); d != doc.end() && d->is_string()) {
        g.m_default = g.FindState(*d);
        if (g.m_default < 0) problems.push_back("default state '" + d->get<std::string>() + "' does not exist");
    }
    // A missing or unknown default falls back to the first state listed. The index stays -1 only
    // when there are no states, and the animator then enters none.
    if (g.m_default < 0 && !g.m_states.empty()) g.m_default = 0;
    return g;
}

}  // namespace kw
