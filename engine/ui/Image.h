#pragma once
#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

namespace kw {

// A sprite (or a plain colour when there is none) in the rect.
class Image : public Graphic {
public:
    enum class Type : uint8_t { Simple, Sliced, Tiled, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: 0 bottom-left,
    // 1 top-left, 2 top-right, 3 bottom-right. Radial180: 0 bottom, 1 left, 2 top, 3 right.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    AssetSlot<Sprite> spriteAsset;  // serialised as "sprite"
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1.f;

    Sprite* sprite() const { return spriteAsset.Get(); }
    void SetSprite(Sprite* sprite) {
        spriteAsset.Set(sprite);
        SetLayoutDirty();
    }
    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;
    void Populate(const GraphicContext& ctx, DrawList& out) override;

private:
    void PopulateSimple(const GraphicContext& ctx, DrawList& out, Sprite* s, Rect r, Color c) const;
    void PopulateSliced(const GraphicContext& ctx, DrawList& out, Sprite* s, Rect r, Color c) const;
    void PopulateTiled(const GraphicContext& ctx, DrawList& out, Sprite* s, Rect r, Color c) const;
    void PopulateFilled(const GraphicContext& ctx, DrawList& out, Sprite* s, Rect r, Color c) const;
};

}  // namespace kw
