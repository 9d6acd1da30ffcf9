/*
 * Lists the fitters while they are enabled and registers each as a layout controller of its rect
 * for the same time.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace kw {
namespace {
std::vector<ContentSizeFitter*>& Fitters() {
    static std::vector<ContentSizeFitter*> fitters;
    return fitters;
}
}  // namespace

const std::vector<ContentSizeFitter*>& ContentSizeFitter::All() { return Fitters(); }

void ContentSizeFitter::OnEnable() {
    Fitters().push_back(this);
    // Adds one to match the minus one in OnDisable; unpaired calls would leave the rect's tally
    // off.
    if (RectTransform* rt = transform()->AsRect()) rt->AddLayoutController(1);
}

void ContentSizeFitter::OnDisable() {
    if (RectTransform* rt = transform()->AsRect()) rt->AddLayoutController(-1);
    auto& v = Fitters();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace kw
