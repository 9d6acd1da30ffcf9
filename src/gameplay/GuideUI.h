#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The tutorial overlay: four dark panels around the highlighted control, a frame over it, the tip
// box below it and, on the last step, the drag hint.
class GuideUI : public UIBase {
public:
    // A box in canvas units, measured from the canvas's bottom-left corner.
    struct Box {
        kw::Vec2 centre;
        kw::Vec2 size;
    };
    struct Layout {
        std::array<Box, 4> panels;  // above, below, left of, right of the target
        Box frame;
        kw::Vec2 tip;  // centre of the tip box
    };
    // canvas = (W, H); target = the control's centre P and size; tip = the tip box's size.
    static Layout Place(kw::Vec2 canvas, kw::Vec2 target, kw::Vec2 targetSize, kw::Vec2 tip);
    // The tip box's centre: 20 units below the target (above it when asked), on the other
    // side when that side would put it off the canvas, and moved in from the side edges.
    static kw::Vec2 TipCentre(kw::Vec2 canvas, kw::Vec2 target, kw::Vec2 targetSize, kw::Vec2 tip, bool above);

    kw::Ref<kw::Canvas> canvas;
    std::vector<kw::Ref<kw::Transform>> MaskImage;
    kw::Ref<kw::Transform> Mask;
    kw::Ref<kw::Transform> BtnMask;
    bool isActive = false;
    float delayTime = 0;
    kw::Ref<kw::RectTransform> rect;
    kw::Ref<kw::Transform> TextNode;
    kw::Ref<kw::Text> Tip;
    kw::Ref<kw::Transform> DragTip;

    void Awake() override;
    void OnOpen() override;
    void Update() override;

    void SetUp(kw::RectTransform* target);
    // Blocks the whole screen while the pressed control's action plays out.
    void OpenMask();
    void CloseMask();
    void CloseAll();
    void ShowAnimator(kw::Transform* target);
    void FreshMask();
    // Shows the tip box by a target with no panels around it (the last step's drag hint).
    void ShowTipBy(kw::RectTransform* target, bool above);

    // The canvas size (W, H) and a transform's centre in canvas units.
    kw::Vec2 CanvasSize() const;
    kw::Vec2 GetScreenPosition(const kw::Transform& t) const;
    // The world point of a canvas point: the inverse of GetScreenPosition.
    kw::Vec3 GetWorldPosition(kw::Vec2 p) const;
};

}  // namespace kindwater
