#pragma once
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"
#include "engine/data/AssetRef.h"

namespace kw {

// Draws the particles of the ParticleSystem on its object as square sprites.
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
};

}  // namespace kw
