#include "src/ui/framework/UIUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

namespace kindwater {

kw::Vec2 UIUtils::TransPointWorldToUI(kw::RectTransform* parent, kw::Vec3 worldPos) {
    kw::Camera* main = kw::Camera::main();
    if (!parent || !main) return {};
    const kw::Vec3 screen = main->WorldToScreenPoint(worldPos);
    auto* canvas = parent->gameObject()->GetComponentInParent<kw::Canvas>(true);
    if (!canvas) return {};
    // The root canvas carries the UI camera that maps screen points onto the UI plane.
    return canvas->rootCanvas()->ScreenToLocal(*parent, {screen.x, screen.y});
}

}  // namespace kindwater
