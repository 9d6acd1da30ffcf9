/*
 * Chooses between two fixed positions by screen ratio: 1024x768 gives 1.33, the narrow case.
 */
#include "src/scene/CameraRoot.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace kindwater {

void CameraRoot::OnEnable() {
    const kw::Resolution r = kw::Screen::currentResolution();
    // Zero height counts as narrow, avoiding a division by zero.
    const float ratio = r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 0.f;
    transform()->SetPosition(ratio < 1.5f ? kw::Vec3{6.7f, 10.6f, 5.42f} : kw::Vec3{6.5f, 10.0f, 5.42f});
}

}  // namespace kindwater
