#pragma once
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"
#include "engine/data/AssetRef.h"

namespace kw {

// Draws the particles of the ParticleSystem on its object as square sprites: on a UI object
// through a ParticleGraphic it adds beside itself, elsewhere as quads a drawing pass collects.
class ParticleSystemRenderer : public Renderer {
public:
    struct Quad {
        Vec3 center;  // world position
        float size = 0;
        Color color;
    };

    AssetRef<Sprite> sprite;  // none: plain squares

    // The live particles in world space, oldest first, ready for the drawing pass.
    std::vector<Quad> CollectQuads() const;

    void Awake() override;
};

}  // namespace kw
