#pragma once
#include <cstddef>

#include "engine/ui/DrawList.h"
#include "engine/ui/GraphicContext.h"

namespace kw {

class Material;

// The planar-shadow material ("PlanarShadow" in its shader name): a graphic wearing it draws
// its own shape flattened onto the ground, in one colour. It reads, from the material or else
// from the global shader properties:
//   "_shadowHight"  the ground's height in the graphic's rect space (its pivot is at 0);
//   "_shadowDir"    the light's direction (x right, y up, z toward the viewer); w, when above
//                   0, how much of the ground's depth shows on screen (0.5 otherwise: the
//                   ground seen from 30 degrees above);
//   "_shadowColor"  the shadow's colour (its alpha times the graphic's).
// A light that does not point down casts no shadow.
class PlanarShadow {
public:
    static bool IsShadowMaterial(const Material& material);
    // Turns the vertices from firstVertex on (commands from firstCmd on) into the shadow.
    static void Project(const Material& material, const GraphicContext& ctx, DrawList& out, size_t firstCmd,
                        size_t firstVertex);
    // Where a point of rect space falls on the ground, in rect space.
    static Vec2 ProjectPoint(Vec2 p, float groundHeight, Vec4 direction);
};

}  // namespace kw
