#pragma once
#include <functional>
#include <vector>

namespace kw {

// An SDK event: handlers added by the app, raised by the service on the main thread. Raising
// walks a copy, so a handler may add or clear handlers of the same event.
template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) {
        if (handler) m_handlers.push_back(std::move(handler));
    }

    void Invoke(Args... args) const {
        const std::vector<Handler> copy = m_handlers;
        for (const Handler& h : copy) h(args...);
    }

private:
    std::vector<Handler> m_handlers;
};

}  // namespace kw
