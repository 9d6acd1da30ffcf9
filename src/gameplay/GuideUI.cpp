/*
 * Darkens the canvas around one control with four panels, frames the control and places the tip
 * box beside it. SetUp stores the target and starts a short delay; when it runs out, Update lifts
 * the full mask and FreshMask measures the target and moves everything. Place and TipCentre do the
 * arithmetic in canvas units without touching the scene, while GetScreenPosition and
 * GetWorldPosition convert on the way in and out.
 */
#include "src/gameplay/GuideUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kindwater {
namespace {

void SetActive(kw::Transform* t, bool on) {
    if (t && t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
}

}  // namespace

GuideUI::Layout GuideUI::Place(kw::Vec2 canvas, kw::Vec2 p, kw::Vec2 size, kw::Vec2 tip) {
    const float W = canvas.x, H = canvas.y, w = size.x, h = size.y;
    Layout l;
    // The upper and lower panels span the full width and the side ones are only as tall as the
    // target, so they meet without overlapping. On a 1000 by 600 canvas with a 100 by 80 target at
    // (300, 200), the upper panel is 360 high, the lower 160, the left 250 wide and the right 650.
    const float above = H - p.y - h / 2;
    l.panels[0] = {{W / 2, H - above / 2}, {W, above}};
    const float below = p.y - h / 2;
    l.panels[1] = {{W / 2, below / 2}, {W, below}};
    const float left = p.x - w / 2;
    l.panels[2] = {{left / 2, p.y}, {left, h}};
    const float right = W - p.x - w / 2;
    l.panels[3] = {{W - right / 2, p.y}, {right, h}};
    l.frame = {p, size};
    l.tip = TipCentre(canvas, p, size, tip, false);
    return l;
}

kw::Vec2 GuideUI::TipCentre(kw::Vec2 canvas, kw::Vec2 p, kw::Vec2 size, kw::Vec2 tip, bool above) {
    const float W = canvas.x, H = canvas.y, h = size.y;
    float x = p.x;
    // On a canvas 1000 wide, a tip 300 wide at x 950 would reach 1100, so its centre moves to 830,
    // leaving 20 units to the edge.
    if (p.x + tip.x / 2 > W) x = W - tip.x / 2 - 20;
    // Checked last so a box wider than the canvas still starts on it.
    if (p.x - tip.x / 2 < 0) x = tip.x / 2 + 20;
    // Both are centres of the tip box. For a target 60 high at y 50 and a tip 100 high, below is
    // -50 and over is 150, so the tip goes over when the canvas has room. If neither side fits,
    // the side asked for is kept.
    const float below = p.y - tip.y / 2 - h / 2 - 20, over = p.y + tip.y / 2 + h / 2 + 20;
    // A control at the bottom edge (the map button) gets its tip above it, one at the top below.
    if (above) return {x, over + tip.y / 2 > H && below - tip.y / 2 >= 0 ? below : over};
    return {x, below - tip.y / 2 < 0 && over + tip.y / 2 <= H ? over : below};
}

void GuideUI::Awake() {
    UIBase::Awake();
    canvas = gameObject()->GetComponentInParent<kw::Canvas>();
}

void GuideUI::OnOpen() {
    UIBase::OnOpen();
    // The four panels do the darkening; the shared tutorial backdrop would also swallow the
    // press on the highlighted control.
    if (kw::Transform* bg = transform()->Find("guideBG")) bg->gameObject()->SetActive(false);
    SetActive(DragTip.Get(), false);
    OpenMask();
}

void GuideUI::Update() {
    if (!isActive) return;
    delayTime -= kw::Time::deltaTime();
    if (delayTime > 0) return;
    // Cleared so the layout is done once per SetUp; a target that moves later is not followed.
    isActive = false;
    CloseMask();
    FreshMask();
}

void GuideUI::SetUp(kw::RectTransform* target) {
    rect = target;
    isActive = true;
    // A second call before the delay ends replaces the target and starts the wait again.
    delayTime = 0.1f;
}

void GuideUI::OpenMask() {
    SetActive(Mask.Get(), true);
    for (auto& panel : MaskImage) SetActive(panel.Get(), false);
    SetActive(TextNode.Get(), false);
}

void GuideUI::CloseMask() {
    SetActive(Mask.Get(), false);
    for (auto& panel : MaskImage) SetActive(panel.Get(), true);
    SetActive(TextNode.Get(), true);
}

// The tip box and the drag hint are left as they are, since the last step shows them without the
// panels.
void GuideUI::CloseAll() {
    for (auto& panel : MaskImage) SetActive(panel.Get(), false);
    SetActive(Mask.Get(), false);
    SetActive(BtnMask.Get(), false);
}

void GuideUI::ShowAnimator(kw::Transform* target) {
    if (!DragTip) return;
    SetActive(DragTip.Get(), true);
    if (target) {
        // Going through canvas units drops the depth, so the hint lands on this transform's zero
        // plane. Without a target it is shown where it already stands.
        const kw::Vec2 p = GetScreenPosition(*target);
        DragTip->SetPosition(GetWorldPosition(p));
    }
}

kw::Vec2 GuideUI::CanvasSize() const {
    auto* root = dynamic_cast<const kw::RectTransform*>(transform());
    return root ? root->rect().size() : kw::Vec2{};
}

kw::Vec2 GuideUI::GetScreenPosition(const kw::Transform& t) const {
    kw::Vec3 world = t.position();
    if (auto* r = dynamic_cast<const kw::RectTransform*>(&t)) {
        const auto c = r->GetWorldCorners();
        // Opposite corners give the middle of the rectangle wherever its pivot is; a transform's
        // position alone would give the pivot.
        world = (c[0] + c[2]) * 0.5f;
    }
    const kw::Vec3 local = transform()->InverseTransformPoint(world);
    auto* root = dynamic_cast<const kw::RectTransform*>(transform());
    const kw::Vec2 min = root ? root->rect().min() : kw::Vec2{};
    // Moves the origin to the bottom-left corner: with a canvas 1000 wide and its pivot in the
    // middle, min.x is -500 and a local x of -200 becomes 300.
    return {local.x - min.x, local.y - min.y};
}

kw::Vec3 GuideUI::GetWorldPosition(kw::Vec2 p) const {
    auto* root = dynamic_cast<const kw::RectTransform*>(transform());
    const kw::Vec2 min = root ? root->rect().min() : kw::Vec2{};
    return transform()->TransformPoint({p.x + min.x, p.y + min.y, 0});
}

void GuideUI::ShowTipBy(kw::RectTransform* target, bool above) {
    SetActive(TextNode.Get(), true);
    auto* box = dynamic_cast<kw::RectTransform*>(TextNode.Get());
    if (!target || !box) return;
    const auto corners = target->GetWorldCorners();
    const kw::Vec3 bl = transform()->InverseTransformPoint(corners[0]);
    const kw::Vec3 tr = transform()->InverseTransformPoint(corners[2]);
    const kw::Vec2 at = TipCentre(CanvasSize(), GetScreenPosition(*target), {tr.x - bl.x, tr.y - bl.y},
                                  box->rect().size(), above);
    box->SetPosition(GetWorldPosition(at));
}

void GuideUI::FreshMask() {
    kw::RectTransform* target = rect.Get();
    if (!target) return;
    const auto corners = target->GetWorldCorners();
    const kw::Vec3 bl = transform()->InverseTransformPoint(corners[0]);
    const kw::Vec3 tr = transform()->InverseTransformPoint(corners[2]);
    // Taken from corners converted to this transform's space, so any scale between the target and
    // the canvas is counted in.
    const kw::Vec2 size{tr.x - bl.x, tr.y - bl.y};
    kw::Vec2 tipSize{};
    if (auto* box = dynamic_cast<kw::RectTransform*>(TextNode.Get())) tipSize = box->rect().size();
    const Layout l = Place(CanvasSize(), GetScreenPosition(*target), size, tipSize);

    auto put = [this](kw::Transform* t, const Box& b, bool sized) {
        auto* r = dynamic_cast<kw::RectTransform*>(t);
        if (!r) return;
        if (sized) {
            // With both anchors on one point, the size delta is the box's real size.
            r->SetAnchorMin({0.5f, 0.5f});
            r->SetAnchorMax({0.5f, 0.5f});
            r->SetPivot({0.5f, 0.5f});
            // A target reaching past the canvas edge gives a negative panel: at x 30 and 100 wide,
            // the left one comes to -20 and is drawn with no width.
            r->SetSizeDelta({std::max(0.0f, b.size.x), std::max(0.0f, b.size.y)});
        }
        r->SetPosition(GetWorldPosition(b.centre));
    };
    for (size_t i = 0; i < MaskImage.size() && i < l.panels.size(); ++i) put(MaskImage[i].Get(), l.panels[i], true);
    SetActive(BtnMask.Get(), true);
    put(BtnMask.Get(), l.frame, true);
    // The tip box is only moved; its size was an input to the layout and stays its own.
    put(TextNode.Get(), {l.tip, tipSize}, false);
}

}  // namespace kindwater
