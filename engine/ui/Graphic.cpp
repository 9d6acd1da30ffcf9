/*
 * Turns a graphic's rect into coloured screen-space triangles in a shared DrawList. Draw calls the
 * virtual Populate, which emits shapes through AddQuad or AddPolygon; these apply the tint and ask
 * TrianglesCmd for a command to extend. A planar-shadow material adds a last step that reworks
 * what was just appended. The tint comes from the graphic itself or from names on its material,
 * and is cached until the material changes or is marked dirty.
 */
#include "engine/ui/Graphic.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PlanarShadow.h"

namespace kw {
namespace {
// Grey is tested first, so a name holding both words, such as "DarkGrey", is Grey. Just the listed
// spellings match.
Tint TintFromName(std::string_view name) {
    for (std::string_view grey : {"Grey", "grey", "Gray", "gray", "GREY", "GRAY"})
        if (name.find(grey) != std::string_view::npos) return Tint::Grey;
    for (std::string_view dark : {"Dark", "dark", "DARK"})
        if (name.find(dark) != std::string_view::npos) return Tint::Dark;
    return Tint::Default;
}

// The shader name outranks the asset path, and the path outranks the material's own name; the
// first that yields a tint wins.
Tint TintOf(const Material* m) {
    if (!m) return Tint::Default;
    if (Tint t = TintFromName(m->shader()); t != Tint::Default) return t;
    if (Tint t = TintFromName(m->path()); t != Tint::Default) return t;
    return TintFromName(m->name());
}

}  // namespace

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::SetLayoutDirty() {
    // Without a game object there is no transform to mark.
    if (gameObject()) transform()->MarkLayoutDirty();
}

RectTransform* Graphic::rectTransform() const { return transform()->AsRect(); }

Material* Graphic::material() const { return materialAsset.Get(); }

void Graphic::SetMaterial(Material* material) { materialAsset.Set(material); }

Tint Graphic::EffectiveTint() const {
    if (tint != Tint::Default) return tint;
    Material* m = materialAsset.Get();
    if (!m) return Tint::Default;
    // The cache is keyed on the material, not its contents: if the same material gets another
    // shader, SetMaterialDirty must be called for the tint to follow.
    if (!(m_materialTintFor == m)) {
        m_materialTint = TintOf(m);
        m_materialTintFor = m;
    }
    return m_materialTint;
}

bool Graphic::IsRaycastLocationValid(Vec2 local) const {
    const RectTransform* rt = transform()->AsRect();
    return rt && rt->rect().Contains(local);
}

Color Graphic::TintedColor(Color c, Tint tint, const Texture* texture) {
    switch (tint) {
        case Tint::Grey: {
            // The weights add up to 1, so white stays white, while pure red becomes 0.299 in each
            // channel.
            const float l = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
            return {l, l, l, c.a};
        }
        case Tint::Dark:
            if (texture) return c;
            return {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, c.a};
        default: return c;
    }
}
void Graphic::Draw(const GraphicContext& ctx, DrawList& out) {
    const Material* m = materialAsset.Get();
    if (!m || !PlanarShadow::IsShadowMaterial(*m)) {
        Populate(ctx, out);
        return;
    }
    // Marks where this graphic's output starts. Both are needed, as TrianglesCmd may add the new
    // vertices to a command that lies before firstCmd.
    const size_t firstCmd = out.cmds.size(), firstVertex = out.vertices.size();
    Populate(ctx, out);
    PlanarShadow::Project(*m, ctx, out, firstCmd, firstVertex);
}

void Graphic::Populate(const GraphicContext& ctx, DrawList& out) {
    const Rect r = ctx.rect;
    const Vec2 pos[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    // The corners go round the rect from (x, y), and v runs against y: 1 at r.y, 0 at r.y +
    // height.
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    AddQuad(out, ctx, EffectiveTint(), nullptr, pos, uv, FinalColor(ctx));
}

DrawCmd& Graphic::TrianglesCmd(DrawList& out, const GraphicContext& ctx, Tint tint, const Texture* texture) {
    if (!out.cmds.empty()) {
        DrawCmd& last = out.cmds.back();
        // Just the last command is considered, since joining an earlier one would change the
        // drawing order. Its vertices must also end where the list ends, because a command covers
        // one contiguous range.
        if (last.kind == DrawCmd::Kind::Triangles && last.tint == tint && last.texture == texture &&
            last.clipped == ctx.clipped && (!ctx.clipped || last.clip == ctx.clip) &&
            last.firstVertex + last.vertexCount == out.vertices.size())
            return last;
    }
    DrawCmd& cmd = out.cmds.emplace_back();
    cmd.kind = DrawCmd::Kind::Triangles;
    cmd.tint = tint;
    cmd.texture = texture;
    cmd.firstVertex = static_cast<uint32_t>(out.vertices.size());
    // The caller raises the count as it appends vertices, and must do so before another command is
    // added, which could move this one.
    cmd.vertexCount = 0;
    cmd.clipped = ctx.clipped;
    cmd.clip = ctx.clipped ? ctx.clip : Rect{};
    return cmd;
}

void Graphic::AddQuad(DrawList& out, const GraphicContext& ctx, Tint tint, const Texture* texture,
                      const Vec2 pos[4], const Vec2 uv[4], Color color) {
    // An invisible quad adds no command either, so it doesn't split a run that could merge.
    if (color.a <= 0) return;
    color = TintedColor(color, tint, texture);
    DrawCmd& cmd = TrianglesCmd(out, ctx, tint, texture);
    const Vec2 p0 = ctx.toScreen.Apply(pos[0]), p1 = ctx.toScreen.Apply(pos[1]);
    const Vec2 p2 = ctx.toScreen.Apply(pos[2]), p3 = ctx.toScreen.Apply(pos[3]);
    const size_t base = out.vertices.size();
    // Resizing may move the storage, so the pointer is taken afterwards. The quad is split along
    // the diagonal from corner 0 to corner 2.
    out.vertices.resize(base + 6);
    DrawVertex* v = out.vertices.data() + base;
    v[0] = {p0, uv[0], color};
    v[1] = {p1, uv[1], color};
    v[2] = {p2, uv[2], color};
    v[3] = {p0, uv[0], color};
    v[4] = {p2, uv[2], color};
    v[5] = {p3, uv[3], color};
    cmd.vertexCount += 6;
}

void Graphic::AddPolygon(DrawList& out, const GraphicContext& ctx, Tint tint, const Texture* texture,
                         const Vec2* pos, const Vec2* uv, int count, Color color) {
    if (color.a <= 0 || count < 3) return;
    color = TintedColor(color, tint, texture);
    DrawCmd& cmd = TrianglesCmd(out, ctx, tint, texture);
    // Each triangle shares point 0, so 5 points give 3 triangles and 9 vertices. The shape must be
    // one that a fan from its first point covers, as a convex one is.
    for (int i = 1; i + 1 < count; ++i) {
        out.vertices.push_back({ctx.toScreen.Apply(pos[0]), uv[0], color});
        out.vertices.push_back({ctx.toScreen.Apply(pos[i]), uv[i], color});
        out.vertices.push_back({ctx.toScreen.Apply(pos[i + 1]), uv[i + 1], color});
        cmd.vertexCount += 3;
    }
}

}  // namespace kw
