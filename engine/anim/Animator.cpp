/*
 * Plays a controller's state machine on a game object. A step advances the current state's time,
 * samples its clip onto the object, takes at most one transition and then updates the behaviours
 * of whichever state is current. EnsureBuilt turns the controller into a graph plus this
 * animator's own parameter values and behaviours; parameter access, Play and Step go through it
 * first, so a changed controller is picked up on the next call. m_params and m_states are indexed
 * like the graph's lists, so all three have to be replaced together.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kw {
namespace {
const char* TypeName(AnimatorGraph::ParamType t) {
    switch (t) {
        case AnimatorGraph::ParamType::Float: return "float";
        case AnimatorGraph::ParamType::Int: return "int";
        case AnimatorGraph::ParamType::Bool: return "bool";
        case AnimatorGraph::ParamType::Trigger: return "trigger";
    }
    return "?";
}
// currentState returns a reference, so its empty result must outlive the call.
const std::string kNoState;
}  // namespace

void Animator::SetController(AnimatorController* c) {
    m_direct = Ref<AnimatorController>(c);
    // A separate flag because nullptr is a valid choice here: it leaves the animator without a
    // controller instead of falling back to the asset path.
    m_directSet = true;
    // Shows the default state's first frame before anything is drawn.
    if (IsAwake()) EnsureBuilt();
}

AnimatorController* Animator::runtimeController() const {
    if (m_directSet) return m_direct.Get();
    // Only the last missing path is remembered, so setting a different path allows a new lookup.
    if (controller.empty() || controller.path() == m_missingPath) return nullptr;
    AnimatorController* c = controller.Get();
    if (!c) {
        // Looked up once per path: the animator steps every frame.
        m_missingPath = controller.path();
        Log::Warning("Animator on ", gameObject() ? gameObject()->name() : std::string("?"), ": no controller at '",
                     m_missingPath, "'; it stays still");
    }
    return c;
}

bool Animator::EnsureBuilt() {
    AnimatorController* c = runtimeController();
    // Compares which controller it is, not its contents. While it stays the same, parameters,
    // state and time carry on untouched.
    if (m_hasBuilt && m_built == c && c) return true;
    if (!c) {
        if (m_hasBuilt) {
            // Everything indexed by the old graph goes with it, so no stale index survives and a
            // later controller starts from its defaults.
            m_graph = AnimatorGraph();
            m_params.clear();
            m_states.clear();
            m_current = -1;
            m_hasBuilt = false;
        }
        return false;
    }
    const std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    std::vector<std::string> problems;
    m_graph = AnimatorGraph::FromJson(c->document(), problems);
    for (const auto& p : problems) Log::Warning("Animator on ", owner, ", controller ", c->GetName(), ": ", p);
    m_params.clear();
    // One entry per graph parameter, at the same index. A trigger starts unset whatever its
    // default says, or it could fire a transition on the first step.
    for (const auto& p : m_graph.parameters()) m_params.push_back({p.defaultFloat, p.defaultInt, p.defaultBool && p.type != AnimatorGraph::ParamType::Trigger});
    m_states.clear();
    m_states.resize(m_graph.states().size());
    for (size_t i = 0; i < m_graph.states().size(); ++i) {
        for (const auto& behaviour : m_graph.states()[i].behaviours) {
            auto b = StateMachineBehaviour::Create(behaviour.type);
            std::string error;
            if (!b) {
                Log::Warning("Animator on ", owner, ": no state behaviour type '", behaviour.type,
                             "' is registered; state '", m_graph.states()[i].name, "' runs without it");
                // A behaviour that cannot be created or configured costs only itself; the state
                // keeps its others.
                continue;
            }
            if (!b->Configure(behaviour.fields, error)) {
                Log::Warning("Animator on ", owner, ": behaviour '", behaviour.type, "' of state '",
                             m_graph.states()[i].name, "' rejected its fields: ", error);
                continue;
            }
            m_states[i].behaviours.push_back(std::move(b));
        }
    }
    // Marked as built before Enter runs, because an OnStateEnter that calls back into the animator
    // would otherwise start another build.
    m_built = Ref<AnimatorController>(c);
    m_hasBuilt = true;
    // Must be cleared before Enter, which would otherwise send an exit to an index that belonged
    // to the previous graph.
    m_current = -1;
    m_time = 0;
    if (m_graph.defaultState() >= 0) Enter(m_graph.defaultState(), 0);
    return true;
}

// Maps a name to the index shared by the graph and m_params. It may have to build first, hence the
// const_cast. With no controller, an unknown name or the wrong type it returns -1, on which
// setters do nothing and getters give 0 or false.
int Animator::FindParam(const std::string& name, AnimatorGraph::ParamType type) const {
    auto* self = const_cast<Animator*>(this);
    if (!self->EnsureBuilt()) return -1;
    const int i = m_graph.FindParameter(name);
    // Keyed by parameter name alone, so a bad name used every frame logs one line.
    auto warnOnce = [&](const std::string& what) {
        if (std::find(m_warned.begin(), m_warned.end(), name) != m_warned.end()) return;
        m_warned.push_back(name);
        Log::Warning("Animator on ", gameObject() ? gameObject()->name() : std::string("?"), ": ", what);
    };
    if (i < 0) {
        warnOnce("parameter '" + name + "' does not exist in controller " + runtimeController()->GetName());
        return -1;
    }
    const auto actual = m_graph.parameters()[static_cast<size_t>(i)].type;
    if (actual != type) {
        warnOnce("parameter '" + name + "' is a " + TypeName(actual) + ", not a " + TypeName(type));
        return -1;
    }
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    if (int i = FindParam(name, AnimatorGraph::ParamType::Trigger); i >= 0) m_params[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = FindParam(name, AnimatorGraph::ParamType::Trigger); i >= 0) m_params[static_cast<size_t>(i)].b = false;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const int i = FindParam(name, AnimatorGraph::ParamType::Trigger);
    return i >= 0 && m_params[static_cast<size_t>(i)].b;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = FindParam(name, AnimatorGraph::ParamType::Float); i >= 0) m_params[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(const std::string& name) const {
    const int i = FindParam(name, AnimatorGraph::ParamType::Float);
    return i >= 0 ? m_params[static_cast<size_t>(i)].f : 0.f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = FindParam(name, AnimatorGraph::ParamType::Int); i >= 0) m_params[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(const std::string& name) const {
    const int i = FindParam(name, AnimatorGraph::ParamType::Int);
    return i >= 0 ? m_params[static_cast<size_t>(i)].i : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = FindParam(name, AnimatorGraph::ParamType::Bool); i >= 0) m_params[static_cast<size_t>(i)].b = value;
}

// Normalised time is not wrapped for looping clips: 1.25 s into a 0.5 s loop gives 2.5, so an exit
// time of 2 waits for two full rounds. A negative state gives a default info.
AnimatorStateInfo Animator::InfoOf(int state, float time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const auto& st = m_graph.states()[static_cast<size_t>(state)];
    info.name = st.name;
    info.time = time;
    if (st.clip >= 0) {
        const auto& clip = m_graph.clips()[static_cast<size_t>(st.clip)];
        info.length = clip.length();
        info.loop = clip.loop();
    }
    // A state without a clip (or with an empty one) is at its end as soon as any time passed.
    info.normalizedTime = info.length > 0 ? time / info.length : (time > 0 ? 1.f : 0.f);
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    if (!const_cast<Animator*>(this)->EnsureBuilt()) return {};
    return InfoOf(m_current, m_time);
}

const std::string& Animator::currentState() const {
    if (!const_cast<Animator*>(this)->EnsureBuilt() || m_current < 0) return kNoState;
    return m_graph.states()[static_cast<size_t>(m_current)].name;
}

// The info is taken once before the first call, so every behaviour told in this round gets the
// same state and time, even if one of them changes the animator.
template <class F>
void Animator::Notify(int state, F&& call) {
    if (state < 0 || static_cast<size_t>(state) >= m_states.size()) return;
    const AnimatorStateInfo info = InfoOf(state, m_time);
    // By index: a behaviour may add another, or rebuild the animator, while it is told.
    for (size_t i = 0; static_cast<size_t>(state) < m_states.size() && i < m_states[static_cast<size_t>(state)].behaviours.size(); ++i)
        call(*m_states[static_cast<size_t>(state)].behaviours[i], info);
}

// The order matters. Exit behaviours run while m_current and m_time still describe the old state;
// the new state's first frame is then applied, so enter behaviours find the object already posed.
// Entering the current state again also sends both calls.
void Animator::Enter(int state, float time) {
    if (m_current >= 0)
        Notify(m_current, [this](StateMachineBehaviour& b, const AnimatorStateInfo& i) { b.OnStateExit(*this, i); });
    m_current = state;
    m_time = time;
    Sample();
    Notify(m_current, [this](StateMachineBehaviour& b, const AnimatorStateInfo& i) { b.OnStateEnter(*this, i); });
}

bool Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!EnsureBuilt()) {
        Log::Warning("Animator on ", gameObject() ? gameObject()->name() : std::string("?"),
                     ": cannot play '", stateName, "' without a controller");
        return false;
    }
    const int s = m_graph.FindState(stateName);
    if (s < 0) {
        Log::Warning("Animator on ", gameObject() ? gameObject()->name() : std::string("?"), ": state '", stateName,
                     "' does not exist in controller ", runtimeController()->GetName());
        return false;
    }
    const auto& st = m_graph.states()[static_cast<size_t>(s)];
    const float length = st.clip >= 0 ? m_graph.clips()[static_cast<size_t>(st.clip)].length() : 0.f;
    // Turns a fraction of the clip into seconds: 0.5 of a 0.3 s clip starts at 0.15 s. Negative
    // values start at 0, and so does a state without a clip, since its length is 0.
    Enter(s, std::max(0.f, normalizedTime) * length);
    return true;
}

// Exit time and all conditions must hold together. With no conditions, reaching the exit time is
// enough. Nothing is changed here, so a transition that fails leaves its triggers set.
bool Animator::Passes(const AnimatorGraph::Transition& t, int from) const {
    if (t.hasExitTime && InfoOf(from, m_time).normalizedTime < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const auto& p = m_params[static_cast<size_t>(c.parameter)];
        const auto type = m_graph.parameters()[static_cast<size_t>(c.parameter)].type;
        // Every type is read as a float so that any mode works on it. A true bool or a set trigger
        // counts as 1, so "greater" with threshold 0.5 acts on it like "if".
        const float v = type == AnimatorGraph::ParamType::Float ? p.f
                        : type == AnimatorGraph::ParamType::Int ? static_cast<float>(p.i)
                                                                : (p.b ? 1.f : 0.f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorGraph::Mode::If: ok = v != 0; break;
            case AnimatorGraph::Mode::IfNot: ok = v == 0; break;
            case AnimatorGraph::Mode::Greater: ok = v > c.threshold; break;
            case AnimatorGraph::Mode::Less: ok = v < c.threshold; break;
            case AnimatorGraph::Mode::Equals: ok = v == c.threshold; break;
            case AnimatorGraph::Mode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears only the triggers this transition tested; others stay set for a later step.
void Animator::Consume(const AnimatorGraph::Transition& t) {
    for (const auto& c : t.conditions)
        if (m_graph.parameters()[static_cast<size_t>(c.parameter)].type == AnimatorGraph::ParamType::Trigger)
            m_params[static_cast<size_t>(c.parameter)].b = false;
}

// A state without a clip writes nothing, so the object keeps the pose it already had.
void Animator::Sample() {
    if (m_current < 0) return;
    const auto& st = m_graph.states()[static_cast<size_t>(m_current)];
    if (st.clip >= 0) m_graph.clips()[static_cast<size_t>(st.clip)].Sample(gameObject(), m_time);
}

void Animator::Step(float dt) {
    if (!EnsureBuilt() || m_current < 0) return;
    const auto& st = m_graph.states()[static_cast<size_t>(m_current)];
    // Both speeds scale the step: dt 0.02 with speed 2 and state speed 0.5 adds 0.02 s. A negative
    // product counts as 0, so time holds instead of running backwards.
    m_time += std::max(0.f, dt * speed * st.speed);
    // The state's own frame first, so a clip that ends this frame leaves its last key behind.
    Sample();

    const AnimatorGraph::Transition* fire = nullptr;
    // Any-state transitions are tried before the state's own, and within each list the first that
    // passes wins, so the order in the document is the priority.
    for (const auto& t : m_graph.anyState()) {
        // Without this check a bool that stays true would restart its target state on every step.
        if (t.to == m_current && !t.canTransitionToSelf) continue;
        if (Passes(t, m_current)) {
            fire = &t;
            break;
        }
    }
    if (!fire)
        for (const auto& t : st.transitions)
            if (Passes(t, m_current)) {
                fire = &t;
                break;
            }
    if (fire) {
        // Copied because Enter runs behaviours, and one that causes a rebuild would replace the
        // lists fire points into. Triggers are consumed before Enter, so one set again by a
        // behaviour during the change is kept for the next step.
        const AnimatorGraph::Transition chosen = *fire;
        Consume(chosen);
        Enter(chosen.to, 0);
    }
    // After a transition this updates the new state, in the same step as its enter call. m_current
    // is tested again because a behaviour may have left the animator without a state.
    if (m_current >= 0)
        Notify(m_current, [this](StateMachineBehaviour& b, const AnimatorStateInfo& i) { b.OnStateUpdate(*this, i); });
}

// The behaviour is stored with this animator's runtime state, not in the graph, so a rebuild
// destroys it along with any pointer AddBehaviour handed out. Attached to the state already
// playing, it gets no enter call for that entry. On failure it is destroyed on return.
bool Animator::AttachBehaviour(const std::string& stateName, std::unique_ptr<StateMachineBehaviour> b) {
    if (!EnsureBuilt()) return false;
    const int s = m_graph.FindState(stateName);
    if (s < 0) {
        Log::Warning("Animator on ", gameObject() ? gameObject()->name() : std::string("?"), ": state '", stateName,
                     "' does not exist; the behaviour is not attached");
        return false;
    }
    m_states[static_cast<size_t>(s)].behaviours.push_back(std::move(b));
    return true;
}

void Animator::Awake() { EnsureBuilt(); }

void Animator::Update() { Step(Time::deltaTime()); }

}  // namespace kw
