#pragma once
#include <memory>
#include <vector>

#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/TextEngine.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_rect.h>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace kw {

class Scene;

// Draws a frame's DrawList with an SDL renderer, inside a viewport (the letterbox rect in the
// renderer's output pixels). Runs of triangles that share texture, tint and clip go out as
// one geometry call.
class DrawListRenderer {
public:
    // target: the surface a software renderer made by SDL_CreateSoftwareRenderer draws into;
    // a window's renderer finds its window's surface itself.
    DrawListRenderer(SDL_Renderer* renderer, TextEngine& text, SDL_Surface* target = nullptr);
    ~DrawListRenderer();

    // Clears the whole output to barColor, the viewport to the list's clear colour, and draws.
    void Draw(const DrawList& list, const Rect& viewport, Color barColor);

    TextureCache& textures() { return m_textures; }
    TextCache& texts() { return m_texts; }

private:
    struct RectQuad {
        float x0, y0, x1, y1;  // screen pixels, origin bottom-left
        float u0, v0, u1, v1;  // texture coordinates of the top-left and bottom-right
        Color color;
    };
    static bool AsRectQuad(const DrawVertex* v, RectQuad& q);
    // The index of the first command that can show in a view of this size.
    // covered: set when that command paints the whole view opaque.
    static size_t FirstVisibleCmd(const DrawList& list, float viewWidth, float viewHeight, bool* covered = nullptr);
    // An opaque rectangle (viewport pixels, top-left origin), inside the viewport and clip.
    void FillOpaque(SDL_Rect r, SDL_Color col);
    // The same written straight into a software renderer's target; false when there is none.
    bool FillDirect(SDL_Rect r, SDL_Color col);
    // A picture's part copied at its size, untinted, straight into a software renderer's
    // target at r (viewport pixels), blended as SDL blends; opaque: every pixel of the part is
    // solid. False (nothing drawn) when there is no such target or format.
    // With a colour and alpha other than white: each pixel multiplied by them first, blended
    // exactly as SDL's own modulating blend does.
    bool BlitDirect(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Rect r, bool opaque, SDL_Color mod = {255, 255, 255, 255});
    // The software target that direct writes go to, when it is 32-bit and needs no lock.
    SDL_Surface* DirectTarget() const;
    // r (viewport pixels) as output pixels inside the viewport, the clip and the target.
    bool DirectArea(SDL_Surface* target, SDL_Rect r, SDL_Rect& area) const;
    void DrawRectQuad(const TextureCache::Found& found, const RectQuad& q);
    void Flush(SDL_Texture* texture);
    void DrawTextCmd(const DrawText& t);

    SDL_Renderer* m_renderer;
    SDL_Surface* m_target;
    bool m_software;
    TextureCache m_textures;
    TextCache m_texts;
    std::vector<SDL_Vertex> m_batch;
    float m_viewHeight = 0;
    SDL_Rect m_viewportPx{};  // output pixels
    SDL_Rect m_clipPx{};      // viewport pixels, while m_clipOn
    bool m_clipOn = false;
    uint64_t m_frames = 0;
    const Scene* m_scene = nullptr;  // the active scene of the last frame drawn
};

}  // namespace kw
