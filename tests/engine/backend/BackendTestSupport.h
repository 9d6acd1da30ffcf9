#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/ui/DrawList.h"

namespace kwtest {

// A software renderer drawing into a plain surface: the backend's drawing code without a
// window, read back pixel for pixel.
class SurfaceTarget {
public:
    SurfaceTarget(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SurfaceTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // 0xAARRGGBB at x, y (origin top-left, as the surface stores it).
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// PNG bytes of a w × h image filled by fill(x, y) → 0xAARRGGBB.
template <class F>
std::string MakePng(int w, int h, F fill) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = fill(x, y);
    // Test images are tiny: a fixed buffer well above their encoded size is enough.
    std::string buf(static_cast<size_t>(w * h * 4 + 4096), '\0');
    SDL_RWops* mem = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    IMG_SavePNG_RW(s, mem, 0);
    const Sint64 size = SDL_RWtell(mem);
    SDL_RWclose(mem);
    SDL_FreeSurface(s);
    buf.resize(static_cast<size_t>(size > 0 ? size : 0));
    return buf;
}

// Two triangles covering [x0, x1] × [y0, y1] in screen pixels (origin bottom-left), uv 0..1.
inline void AddQuad(kw::DrawList& list, float x0, float y0, float x1, float y1, kw::Color color,
                    const kw::Texture* texture = nullptr, kw::Tint tint = kw::Tint::Default) {
    kw::DrawCmd cmd;
    cmd.texture = texture;
    cmd.tint = tint;
    cmd.firstVertex = static_cast<uint32_t>(list.vertices.size());
    cmd.vertexCount = 6;
    const kw::DrawVertex bl{{x0, y0}, {0, 1}, color}, tl{{x0, y1}, {0, 0}, color}, tr{{x1, y1}, {1, 0}, color},
        br{{x1, y0}, {1, 1}, color};
    for (const auto& v : {bl, tl, tr, bl, tr, br}) list.vertices.push_back(v);
    list.cmds.push_back(cmd);
}

}  // namespace kwtest
