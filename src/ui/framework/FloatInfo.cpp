/*
 * Places Node beside a target in coordinates measured from the screen centre. SetPos starts a
 * routine that refreshes the panel's layout, projects the target to the screen, picks the right
 * side or else the left, and then corrects the height near the top and bottom edges.
 */
#include "src/ui/framework/FloatInfo.h"

#include "engine/core/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/LayoutRebuilder.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

void FloatInfo::SetPos(kw::RectTransform* target) { StartRoutine(Place(kw::Ref<kw::RectTransform>(target))); }

kw::Routine FloatInfo::Place(kw::Ref<kw::RectTransform> target) {
    if (!target || !Node) co_return;
    // Rebuilt first because the width and height read below depend on the layout.
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(Node.Get());

    kw::Camera* cam = UIManager::Instance()->UICamera();
    const kw::Vec3 world = target->position();
    const kw::Vec3 p = cam ? cam->WorldToScreenPoint(world) : world;
    const int W = kw::Screen::width();
    const int H = kw::Screen::height();
    const float halfW = static_cast<float>(W / 2);
    const float halfH = static_cast<float>(H / 2);
    const float tw = target->rect().width;
    const float nw = Node->rect().width;
    const float h = Node->sizeDelta().y;

    float x, y, z;
    // With W 1920, NodeFix.x 10, tw 100 and nw 300, a target at 1800 would need 2160, so the panel
    // goes left: x = 1800 - 960 - 210 = 630.
    if (p.x + NodeFix.x + tw / 2 + nw > static_cast<float>(W)) {
        x = p.x - halfW - (NodeFix.x + tw / 2 + nw / 2);
        y = p.y - halfH - NodeFix.y;
        z = -NodeFix.z;
    } else {
        x = p.x - halfW + (NodeFix.x + tw / 2 + nw / 2);
        y = p.y - halfH + NodeFix.y;
        z = NodeFix.z;
    }
    if (p.y + NodeFix.y + h / 2 > static_cast<float>(H)) y -= p.y + NodeFix.y + h / 2 - static_cast<float>(H);
    else if (p.y + NodeFix.y - h / 2 <= 0) y += h / 2;

    Node->SetLocalPosition({x, y, z});
    co_await kw::NextFrame();
}

}  // namespace kindwater
