/*
 * Turns a graphic's freshly drawn vertices into its shadow on the ground. Project works in place
 * on the end of the draw list, so it must run right after the drawing, with the command and vertex
 * counts taken before it. It gives the drawing its own command, then flattens and recolours each
 * vertex, or removes the drawing when the light does not point down.
 */
#include "engine/ui/PlanarShadow.h"

#include "engine/assets/Texture.h"  // Material.h needs it complete
#include "engine/assets/Material.h"

namespace kw {

bool PlanarShadow::IsShadowMaterial(const Material& material) {
    return material.shader().find("PlanarShadow") != std::string::npos;
}

// The light must point down (d.y below 0), or t divides by zero or runs backwards. For p (10, 50),
// ground 0 and d (1, -1, 1, 0), t is 50 and the result is (60, -25).
Vec2 PlanarShadow::ProjectPoint(Vec2 p, float groundHeight, Vec4 d) {
    const float depthShown = d.w > 0 ? d.w : 0.5f;
    const float t = (p.y - groundHeight) / -d.y;  // how far along the light to the ground
    return {p.x + d.x * t, groundHeight - d.z * t * depthShown};
}

void PlanarShadow::Project(const Material& material, const GraphicContext& ctx, DrawList& out, size_t firstCmd,
                           size_t firstVertex) {
    const Vec4 dir = material.GetVector("_shadowDir");
    if (dir.y >= 0) {
        // No light from above: nothing of the drawing stays.
        out.vertices.resize(firstVertex);
        out.cmds.resize(firstCmd);
        if (firstCmd > 0) {
            // Vertices that joined the previous command are gone too, so its count must shrink to
            // match.
            DrawCmd& prev = out.cmds[firstCmd - 1];
            if (prev.kind == DrawCmd::Kind::Triangles && prev.firstVertex + prev.vertexCount > firstVertex)
                prev.vertexCount = static_cast<uint32_t>(firstVertex - prev.firstVertex);
        }
        return;
    }
    // The drawing may have joined the previous command; it needs one of its own to change look.
    if (firstCmd > 0) {
        DrawCmd& prev = out.cmds[firstCmd - 1];
        if (prev.kind == DrawCmd::Kind::Triangles && prev.firstVertex + prev.vertexCount > firstVertex) {
            // If prev covers vertices 100 to 129 and firstVertex is 112, prev keeps 12 and own
            // takes 18. Inserted at firstCmd, own is reached by the tint loop below.
            DrawCmd own = prev;
            own.firstVertex = static_cast<uint32_t>(firstVertex);
            own.vertexCount = prev.firstVertex + prev.vertexCount - own.firstVertex;
            prev.vertexCount = static_cast<uint32_t>(firstVertex - prev.firstVertex);
            out.cmds.insert(out.cmds.begin() + static_cast<std::ptrdiff_t>(firstCmd), own);
        }
    }
    for (size_t i = firstCmd; i < out.cmds.size(); ++i) {
        DrawCmd& cmd = out.cmds[i];
        if (cmd.kind == DrawCmd::Kind::Triangles) cmd.tint = cmd.texture ? Tint::Shadow : Tint::Default;
    }
    const float ground = material.GetFloat("_shadowHight");
    const Color shade = material.GetColor("_shadowColor");
    // Vertices are already in screen space, while the ground height is in rect space, so each one
    // is mapped back, projected and mapped forward again.
    const Affine2 toRect = ctx.toScreen.Inverse();
    for (size_t i = firstVertex; i < out.vertices.size(); ++i) {
        DrawVertex& v = out.vertices[i];
        v.pos = ctx.toScreen.Apply(ProjectPoint(toRect.Apply(v.pos), ground, dir));
        v.color = {shade.r, shade.g, shade.b, shade.a * v.color.a};
    }
}

}  // namespace kw
