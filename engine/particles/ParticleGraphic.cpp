/*
 * Turns each live particle into one tinted square in the UI draw list. Populate reads the
 * particles from the ParticleSystem on the same object and the sprite from its
 * ParticleSystemRenderer; without a sprite or a usable texture size, the quads keep the full 0 to
 * 1 texture range.
 */
#include "engine/particles/ParticleGraphic.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"

namespace kw {

void ParticleGraphic::Populate(const GraphicContext& ctx, DrawList& out) {
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    const auto* renderer = GetComponent<ParticleSystemRenderer>();
    if (!system || system->particles().empty()) return;
    const Sprite* sprite = renderer ? renderer->sprite.Get() : nullptr;
    const Texture* texture = sprite ? sprite->texture() : nullptr;
    Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    if (texture && texture->width() > 0 && texture->height() > 0) {
        // Sprite rects count y up from the bottom while v runs down from the top, so v is flipped:
        // y 32 and height 64 in a texture 128 high give v0 0.75 and v1 0.25.
        const Rect r = sprite->rect();
        const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        const float u0 = r.x / w, u1 = (r.x + r.width) / w, v0 = 1.f - r.y / h, v1 = 1.f - (r.y + r.height) / h;
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v1};
        uv[3] = {u1, v0};
    }
    for (const auto& p : system->particles()) {
        const float half = p.size / 2;
        const Vec2 c = p.position.xy();
        // Corners run from the lower left, in the same order as uv.
        const Vec2 pos[4] = {{c.x - half, c.y - half}, {c.x - half, c.y + half}, {c.x + half, c.y + half}, {c.x + half, c.y - half}};
        const Color tinted{p.color.r * color.r, p.color.g * color.g, p.color.b * color.b, p.color.a * color.a * ctx.alpha};
        AddQuad(out, ctx, EffectiveTint(), texture, pos, uv, tinted);
    }
}

}  // namespace kw
