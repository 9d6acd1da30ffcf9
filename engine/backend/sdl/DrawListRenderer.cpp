#include "engine/backend/sdl/DrawListRenderer.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace kw {
namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, TextEngine& text)
    : m_renderer(renderer), m_textures(renderer), m_texts(renderer, text) {}

DrawListRenderer::~DrawListRenderer() = default;

void DrawListRenderer::Flush(SDL_Texture* texture) {
    if (m_batch.empty()) return;
    SDL_RenderGeometry(m_renderer, texture, m_batch.data(), static_cast<int>(m_batch.size()), nullptr, 0);
    m_batch.clear();
}

void DrawListRenderer::Draw(const DrawList& list, const Rect& viewport, Color barColor) {
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    const SDL_Color bar = ToSdl(barColor);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, bar.r, bar.g, bar.b, 255);
    SDL_RenderClear(m_renderer);

    const SDL_Rect vp{static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(viewport.width),
                      static_cast<int>(viewport.height)};
    SDL_RenderSetViewport(m_renderer, &vp);
    const SDL_Color bg = ToSdl(list.clearColor);
    SDL_SetRenderDrawColor(m_renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_viewHeight = viewport.height;

    // Every few seconds, let go of textures whose assets were unloaded.
    if (++m_frames % 300 == 0) m_textures.Purge();

    SDL_Texture* batchTexture = nullptr;
    bool batchClipped = false;
    Rect batchClip;
    auto setClip = [&](const DrawCmd& c) {
        if (c.clipped == batchClipped && (!c.clipped || c.clip == batchClip)) return;
        batchClipped = c.clipped;
        batchClip = c.clip;
        if (!c.clipped) {
            SDL_RenderSetClipRect(m_renderer, nullptr);
            return;
        }
        // Bottom-left screen rect to the renderer's top-left one, rounded outwards.
        const int x0 = static_cast<int>(std::floor(c.clip.x));
        const int x1 = static_cast<int>(std::ceil(c.clip.x + c.clip.width));
        const int y0 = static_cast<int>(std::floor(m_viewHeight - (c.clip.y + c.clip.height)));
        const int y1 = static_cast<int>(std::ceil(m_viewHeight - c.clip.y));
        const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_RenderSetClipRect(m_renderer, &r);
    };

    for (const DrawCmd& c : list.cmds) {
        const bool clipChanges = c.clipped != batchClipped || (c.clipped && !(c.clip == batchClip));
        // SDL reads an empty clip rect as no clipping at all: a command clipped to nothing is skipped.
        if (c.clipped && (c.clip.width <= 0 || c.clip.height <= 0)) continue;
        if (c.kind == DrawCmd::Kind::Text) {
            Flush(batchTexture);
            setClip(c);
            if (c.textIndex < list.texts.size()) DrawTextCmd(list.texts[c.textIndex]);
            continue;
        }
        SDL_Texture* tex = c.texture ? m_textures.Get(c.texture, c.tint) : nullptr;
        if (c.texture && !tex) continue;  // an undecodable image draws nothing, not a white box
        if (tex != batchTexture || clipChanges) {
            Flush(batchTexture);
            setClip(c);
            batchTexture = tex;
        }
        const uint32_t end = std::min<uint32_t>(c.firstVertex + c.vertexCount, static_cast<uint32_t>(list.vertices.size()));
        for (uint32_t i = c.firstVertex; i < end; ++i) {
            const DrawVertex& v = list.vertices[i];
            m_batch.push_back({{v.pos.x, m_viewHeight - v.pos.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
        }
    }
    Flush(batchTexture);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderSetViewport(m_renderer, nullptr);
}

void DrawListRenderer::DrawTextCmd(const DrawText& t) {
    const TextCache::Entry* e = m_texts.Get(t);
    if (!e) return;
    // The picture's pixels are box pixels: map them through the box's corners, so a scaled
    // or rotated label carries its text along.
    const Vec2 bl = t.corners[0], tl = t.corners[1], tr = t.corners[2];
    const float bw = e->boxPixels.x, bh = e->boxPixels.y;
    // A box without width or height still shows its overflowing text, unscaled.
    const Vec2 ex = bw >= 1 ? (tr - tl) / bw : Vec2{1, 0};
    const Vec2 ey = bh >= 1 ? (bl - tl) / bh : Vec2{0, -1};
    auto at = [&](float px, float py) {
        const Vec2 p = tl + ex * px + ey * py;
        return SDL_FPoint{p.x, m_viewHeight - p.y};
    };
    const float x0 = e->offset.x, y0 = e->offset.y;
    const float x1 = x0 + static_cast<float>(e->width), y1 = y0 + static_cast<float>(e->height);
    const SDL_Color c{255, 255, 255, Byte(t.color.a)};
    const SDL_Vertex q[6] = {
        {at(x0, y0), c, {0, 0}}, {at(x1, y0), c, {1, 0}}, {at(x1, y1), c, {1, 1}},
        {at(x0, y0), c, {0, 0}}, {at(x1, y1), c, {1, 1}}, {at(x0, y1), c, {0, 1}},
    };
    SDL_RenderGeometry(m_renderer, e->texture, q, 6, nullptr, 0);
}

}  // namespace kw
