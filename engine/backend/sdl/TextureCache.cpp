#include "engine/backend/sdl/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace kw {
namespace {
// Grey keeps the brightness of each pixel; dark keeps the hue at under half the light.
void ApplyTint(SDL_Surface* s, Tint tint) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t p = row[x];
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (tint == Tint::Grey) {
                const uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;
                r = g = b = l;
            } else {
                r = r * 45 / 100;
                g = g * 45 / 100;
                b = b * 45 / 100;
            }
            row[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(s);
}
}  // namespace

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Free(Entry& e) {
    for (SDL_Texture*& t : e.textures)
        if (t) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
}

void TextureCache::Clear() {
    for (auto& [key, e] : m_entries) Free(e);
    m_entries.clear();
}

void TextureCache::Purge() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.asset.Get() != it->first) {
            Free(it->second);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* TextureCache::Get(const Texture* texture, Tint tint) {
    if (!texture || !m_renderer) return nullptr;
    Entry& e = m_entries[texture];
    if (e.asset.Get() != texture) {
        // A new entry, or the address now belongs to another asset.
        Free(e);
        e = Entry{};
        e.asset = Ref<Texture>(const_cast<Texture*>(texture));
    }
    const size_t slot = static_cast<size_t>(tint);
    if (e.textures[slot] || e.failed) return e.textures[slot];

    const std::string& bytes = texture->bytes();
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    ++m_decodes;
    if (!decoded) {
        Log::Error("Texture ", texture->name(), " does not decode: ", IMG_GetError());
        e.failed = true;
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!s) return nullptr;
    if (tint != Tint::Default) ApplyTint(s, tint);
    SDL_Texture* t = SDL_CreateTextureFromSurface(m_renderer, s);
    SDL_FreeSurface(s);
    if (!t) {
        Log::Error("Texture ", texture->name(), " cannot be uploaded: ", SDL_GetError());
        e.failed = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    e.textures[slot] = t;
    return t;
}

}  // namespace kw
