#pragma once
#include <functional>
#include <vector>

namespace kw {

// An asset operation that completes in a later frame, always on the main thread.
class AsyncOperation {
public:
    using Callback = std::function<void(AsyncOperation&)>;
    virtual ~AsyncOperation() = default;

    bool isDone() const { return m_done; }
    float progress() const { return m_done ? 1.f : 0.f; }
    // Called when the operation completes; at once, inside this call, when it already has.
    void OnCompleted(Callback callback);

protected:
    void Complete();

private:
    bool m_done = false;
    std::vector<Callback> m_callbacks;
};

}  // namespace kw
