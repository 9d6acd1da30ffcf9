#pragma once
#include <cstdint>
#include <vector>

#include "engine/tween/Easing.h"

namespace kw {

// The running float-field tweens of one curve and one clock, stored column by column so that
// a frame's step is one vectorised loop. Entries have no order; removing one moves the last
// into its place. Internal to the tween library (TweenPool owns the lanes).
class TweenLane {
public:
    struct Entry {
        uint32_t slot;
        float* field;
        float elapsed, duration, invDuration, from, to;
    };

    size_t size() const { return m_slot.size(); }
    bool empty() const { return m_slot.empty(); }
    void Push(const Entry& e);
    Entry Get(size_t i) const;
    // Removes entry i; answers the slot of the entry moved into i (UINT32_MAX: none moved).
    uint32_t Remove(size_t i);
    void Clear();
    float elapsed(size_t i) const { return m_elapsed[i]; }
    float duration(size_t i) const { return m_duration[i]; }
    uint32_t slot(size_t i) const { return m_slot[i]; }

    // Advances every entry by dt and writes each field; the entries whose time ran out (their
    // fields still to be set to the end value) are appended to ended, by index.
    void Step(Ease ease, float dt, float timeEpsilon, std::vector<uint32_t>& ended);

private:
    std::vector<uint32_t> m_slot;
    std::vector<float*> m_field;
    std::vector<float> m_elapsed, m_duration, m_invDuration, m_from, m_to, m_value;
};

}  // namespace kw
