#pragma once
#include "engine/assets/Texture.h"  // Material.h needs it complete
#include "engine/assets/Material.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/AssetSlot.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/GraphicContext.h"
#include "engine/ui/UIBehaviour.h"

namespace kw {

class Canvas;
class RectTransform;
class Texture;

// Something a canvas draws: a coloured shape in its rect. Its drawing is rebuilt each frame,
// so setting a field is enough for its looks; layout sees texts and sprites set through
// their setters, and SetLayoutDirty for a field that changes its size set directly.
class Graphic : public UIBehaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // The grey and dark looks: an explicit tint wins, else the material's shader (or asset)
    // name decides: one containing "Grey"/"Gray" or "Dark".
    Tint tint = Tint::Default;
    AssetSlot<Material> materialAsset;  // serialised as "material"

    UiKind uiKind() const override { return UiKind::Graphic; }

    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    Material* material() const;
    void SetMaterial(Material* material);
    Tint EffectiveTint() const;

    void SetAllDirty() {
        SetLayoutDirty();
        SetMaterialDirty();
    }
    void SetLayoutDirty();
    void SetMaterialDirty() { m_materialTintFor.Reset(); }

    // Sizes for layout; 0 for graphics without content of their own.
    virtual float preferredWidth() const { return 0; }
    virtual float preferredHeight() const { return 0; }

    // Adds this graphic's drawing to out.
    virtual void Populate(const GraphicContext& ctx, DrawList& out);
    // Populate, then what the material's shader does to the result: a planar-shadow material
    // turns the drawing into its shadow on the ground (see PlanarShadow.h).
    void Draw(const GraphicContext& ctx, DrawList& out);

    // Hit test in rect space; images and texts are their rect.
    virtual bool IsRaycastLocationValid(Vec2 local) const;

    // Set by the last BuildDrawList: the position of this graphic in drawing order.
    int depth() const { return m_depth; }

protected:
    // Appends a quad (two triangles) given in rect space, merging with the previous
    // command when it draws the same way.
    static void AddQuad(DrawList& out, const GraphicContext& ctx, Tint tint, const Texture* texture,
                        const Vec2 pos[4], const Vec2 uv[4], Color color);
    // Appends a triangle fan's worth of vertices as a triangle list (polygon in rect space).
    static void AddPolygon(DrawList& out, const GraphicContext& ctx, Tint tint, const Texture* texture,
                           const Vec2* pos, const Vec2* uv, int count, Color color);
    static DrawCmd& TrianglesCmd(DrawList& out, const GraphicContext& ctx, Tint tint, const Texture* texture);
    // A vertex colour as the material shows it: grey is its luminance; dark darkens a plain
    // colour (a picture is darkened in its tinted copy, not twice).
    static Color TintedColor(Color c, Tint tint, const Texture* texture);
    Color FinalColor(const GraphicContext& ctx) const {
        return {color.r, color.g, color.b, color.a * ctx.alpha};
    }

private:
    friend class UIRenderer;
    int m_depth = -1;
    // The tint is worked out once per material, not per frame.
    mutable Ref<Material> m_materialTintFor;
    mutable Tint m_materialTint = Tint::Default;
};

}  // namespace kw
