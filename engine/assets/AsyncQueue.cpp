#include "engine/assets/AsyncQueue.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace kw {
namespace {
struct QueueState {
    std::vector<std::function<void()>> steps;
    int hookId = 0;
    uint64_t lastFrame = 0;
};
QueueState& Q() {
    static QueueState q;
    return q;
}

// Engine::Reset drops every hook and restarts the frame count: steps from before a reset
// belong to a world that is gone, so they are dropped rather than run into the new one.
// The hook is re-made at every post because a reset may have dropped it unseen.
void EnsureHook() {
    auto& q = Q();
    const uint64_t frame = Time::frameCount();
    if (frame < q.lastFrame) q.steps.clear();
    q.lastFrame = frame;
    if (q.hookId) Engine::RemoveHook(q.hookId);
    q.hookId = Engine::AddHook(Engine::Phase::Input, [](float) { AsyncQueue::RunPending(); });
}
}  // namespace

void AsyncQueue::Post(std::function<void()> step) {
    EnsureHook();
    Q().steps.push_back(std::move(step));
}

size_t AsyncQueue::Pending() { return Q().steps.size(); }

void AsyncQueue::Clear() {
    auto& q = Q();
    q.steps.clear();
    if (q.hookId) Engine::RemoveHook(q.hookId);
    q.hookId = 0;
}

void AsyncQueue::RunPending() {
    auto& q = Q();
    q.lastFrame = Time::frameCount();
    std::vector<std::function<void()>> batch;
    batch.swap(q.steps);
    for (auto& step : batch) step();
    if (q.steps.empty() && q.hookId) {
        Engine::RemoveHook(q.hookId);
        q.hookId = 0;
    }
}

std::optional<std::string> AsyncQueue::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

std::shared_future<std::optional<std::string>> AsyncQueue::ReadFileAsync(const std::string& path) {
    return std::async(std::launch::async, [path] { return ReadFile(path); }).share();
}

}  // namespace kw
