#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>

namespace kw {
namespace {
std::vector<ContentSizeFitter*>& Fitters() {
    static std::vector<ContentSizeFitter*> fitters;
    return fitters;
}
}  // namespace

const std::vector<ContentSizeFitter*>& ContentSizeFitter::All() { return Fitters(); }

void ContentSizeFitter::OnEnable() { Fitters().push_back(this); }

void ContentSizeFitter::OnDisable() {
    auto& v = Fitters();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace kw
