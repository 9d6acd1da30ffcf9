/*
 * Supplies particles for drawing in two ways: Awake adds a ParticleGraphic on objects with a rect
 * transform, and CollectQuads converts local particles to world-space quads for its caller.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include "engine/particles/ParticleGraphic.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace kw {

std::vector<ParticleSystemRenderer::Quad> ParticleSystemRenderer::CollectQuads() const {
    std::vector<Quad> out;
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    if (!system || !isActiveAndEnabled()) return out;
    const Transform* t = transform();
    // Only the x scale is used, so quads stay square under uneven scaling.
    const float scale = t->lossyScale().x;
    for (const auto& p : system->particles()) out.push_back({t->TransformPoint(p.position), p.size * scale, p.color});
    return out;
}

void ParticleSystemRenderer::Awake() {
    if (transform()->AsRect() && !GetComponent<ParticleGraphic>()) gameObject()->AddComponent<ParticleGraphic>();
}

}  // namespace kw
