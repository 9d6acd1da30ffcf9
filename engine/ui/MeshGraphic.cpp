/*
 * Draws a graphic from triangles and uses the same triangles to decide whether a point hits it.
 * Both paths call Mesh, which has OnPopulateMesh build the shape anew, so drawing and hit testing
 * follow the current rect and colour. Triangles with an index outside the vertex list are skipped
 * in both.
 */
#include "engine/ui/MeshGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace kw {
namespace {
float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The point is inside when the three cross products do not differ in sign, so either winding works
// and a point on an edge counts as a hit.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}
}  // namespace

void MeshGraphic::OnPopulateMesh(VertexHelper& vh) const {
    const RectTransform* rt = transform()->AsRect();
    const Rect r = rt ? rt->rect() : Rect{};
    const UIVertex quad[4] = {{{r.x, r.y}, color, {0, 0}},
                              {{r.x, r.y + r.height}, color, {0, 1}},
                              {{r.x + r.width, r.y + r.height}, color, {1, 1}},
                              {{r.x + r.width, r.y}, color, {1, 0}}};
    vh.AddUIVertexQuad(quad);
}

// The buffer is shared by all callers on this object: the next call overwrites what an earlier
// returned reference shows.
const VertexHelper& MeshGraphic::Mesh() const {
    m_mesh.Clear();
    OnPopulateMesh(m_mesh);
    return m_mesh;
}

void MeshGraphic::Populate(const GraphicContext& ctx, DrawList& out) {
    const VertexHelper& mesh = Mesh();
    const auto& verts = mesh.vertices();
    const auto& idx = mesh.indices();
    if (idx.size() < 3) return;
    const Tint tint = EffectiveTint();
    DrawCmd* cmd = nullptr;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const int corners[3] = {idx[i], idx[i + 1], idx[i + 2]};
        bool valid = true;
        for (int c : corners) valid = valid && c >= 0 && c < static_cast<int>(verts.size());
        if (!valid) continue;
        // Asked for at the first valid triangle, so a mesh without one adds no command. The
        // pointer stays good because the loop appends vertices, not commands.
        if (!cmd) cmd = &TrianglesCmd(out, ctx, tint, nullptr);
        for (int c : corners) {
            const UIVertex& v = verts[static_cast<size_t>(c)];
            const Color col = TintedColor({v.color.r, v.color.g, v.color.b, v.color.a * ctx.alpha}, tint, nullptr);
            out.vertices.push_back({ctx.toScreen.Apply(v.position), v.uv0, col});
        }
        cmd->vertexCount += 3;
    }
}

bool MeshGraphic::IsRaycastLocationValid(Vec2 local) const {
    const VertexHelper& mesh = Mesh();
    const auto& verts = mesh.vertices();
    const auto& idx = mesh.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // A negative index turns into a huge size_t, so the one upper bound check below rejects it
        // too.
        const size_t a = static_cast<size_t>(idx[i]), b = static_cast<size_t>(idx[i + 1]), c = static_cast<size_t>(idx[i + 2]);
        if (a >= verts.size() || b >= verts.size() || c >= verts.size()) continue;
        if (InTriangle(local, verts[a].position, verts[b].position, verts[c].position)) return true;
    }
    return false;
}

}  // namespace kw
