#include "engine/ui/PointerInput.h"

namespace kw {
namespace {
std::vector<PointerSample>& Queue() {
    static std::vector<PointerSample> q;
    return q;
}
}  // namespace

void PointerInput::Queue(const PointerSample& sample) { kw::Queue().push_back(sample); }

std::vector<PointerSample> PointerInput::Drain() {
    std::vector<PointerSample> out;
    out.swap(kw::Queue());
    return out;
}

void PointerInput::Clear() { kw::Queue().clear(); }

}  // namespace kw
