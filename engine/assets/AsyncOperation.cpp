/*
 * Holds completion callbacks and runs them in the order they were added.
 */
#include "engine/assets/AsyncOperation.h"

namespace kw {

void AsyncOperation::OnCompleted(Callback callback) {
    if (!callback) return;
    if (m_done) {
        callback(*this);
        return;
    }
    m_callbacks.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    m_done = true;
    // Moved out first, so a callback that touches m_callbacks cannot upset the loop.
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (auto& cb : callbacks) cb(*this);
}

}  // namespace kw
