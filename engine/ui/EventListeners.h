#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kw {

// A multicast callback the controls expose (a button's onClick, a slider's onValueChanged).
// Listeners run in the order they were added; one that adds or removes listeners while the
// list runs changes the next invocation, not the current one.
template <class... Args>
class EventListeners {
public:
    using Listener = std::function<void(Args...)>;

    // The id removes this listener again.
    int AddListener(Listener listener) {
        if (!listener) return 0;
        const int id = m_nextId++;
        m_listeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        for (size_t i = 0; i < m_listeners.size(); ++i)
            if (m_listeners[i].id == id) {
                m_listeners.erase(m_listeners.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t GetListenerCount() const { return m_listeners.size(); }
    bool Empty() const { return m_listeners.empty(); }

    void Invoke(Args... args) const {
        if (m_listeners.empty()) return;
        // A copy: a listener may destroy the control that owns this list.
        const std::vector<Entry> snapshot = m_listeners;
        for (const Entry& e : snapshot) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
};

}  // namespace kw
