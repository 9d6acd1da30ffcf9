#pragma once
#include "engine/ui/Graphic.h"

namespace kw {

// Puts the particles of the ParticleSystem on its object into the UI draw list, one sprite
// quad each, in the object's rect space. The particle renderer adds it on UI objects; it
// never takes pointer events.
class ParticleGraphic final : public Graphic {
public:
    ParticleGraphic() { raycastTarget = false; }
    void Populate(const GraphicContext& ctx, DrawList& out) override;
    bool IsRaycastLocationValid(Vec2) const override { return false; }
};

}  // namespace kw
