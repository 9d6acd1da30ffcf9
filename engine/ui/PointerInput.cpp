#include "engine/ui/PointerInput.h"

namespace kw {
namespace {
std::vector<PointerSample>& Queue() {
    static std::vector<PointerSample> q;
    return q;
}
}  // namespace

// With nobody draining (no event system yet), keep only the newest samples.
constexpr size_t kMaxQueued = 1024;

void PointerInput::Queue(const PointerSample& sample) {
    auto& q = kw::Queue();
    if (q.size() >= kMaxQueued) q.erase(q.begin(), q.begin() + static_cast<long>(q.size() - kMaxQueued + 1));
    q.push_back(sample);
}

std::vector<PointerSample> PointerInput::Drain() {
    std::vector<PointerSample> out;
    out.swap(kw::Queue());
    return out;
}

void PointerInput::Clear() { kw::Queue().clear(); }

}  // namespace kw
