#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/VertexHelper.h"

namespace kw {

// A UI graphic that builds its own mesh (a chart, a gauge): subclasses fill OnPopulateMesh
// in rect space. It is drawn like any graphic (colour, canvas-group alpha, material tints,
// clipping) and hit only where a triangle of its mesh lies.
class MeshGraphic : public Graphic {
public:
    void Populate(const GraphicContext& ctx, DrawList& out) override;
    bool IsRaycastLocationValid(Vec2 local) const override;

    // The mesh as the graphic would draw it now.
    const VertexHelper& Mesh() const;

protected:
    // The plain rect in the graphic's colour unless a subclass builds something else.
    virtual void OnPopulateMesh(VertexHelper& vh) const;

private:
    mutable VertexHelper m_mesh;
};

}  // namespace kw
