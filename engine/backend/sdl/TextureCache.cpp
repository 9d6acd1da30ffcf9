/*
 * Decodes Texture assets into SDL textures, one per tint and on first use. When pixels are kept,
 * it also holds ARGB surfaces, from which it answers opacity questions and makes scaled copies.
 * Get does the decoding; Find wraps its result with the pixels and the entry's id, and Opaque and
 * Scaled work from that. Their results are keyed by id rather than by address, and freeing an
 * entry also drops what was derived from it. The cache owns the textures and surfaces it returns.
 */
#include "engine/backend/sdl/TextureCache.h"

#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <functional>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace kw {
namespace {
// Grey keeps the brightness of each pixel; dark keeps the hue at under half the light; a
// shadow keeps only the coverage, so the vertex colour alone gives it its colour.
void ApplyTint(SDL_Surface* s, Tint tint) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t p = row[x];
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (tint == Tint::Grey) {
                // The weights add up to 256, so the shift keeps white at 255; pure green becomes
                // 149.
                const uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;
                r = g = b = l;
            } else if (tint == Tint::Shadow) {
                r = g = b = 255;
            } else {
                // A channel of 200 becomes 90. Get skips this function for the default tint, so
                // that one never darkens here.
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

constexpr size_t kMaxScaled = 1024;
// At four bytes a pixel this is 1 MiB, a sixteenth of the byte limit below. Larger requests get an
// empty Piece.
constexpr int kMaxScaledArea = 512 * 512;
// The scaled copies' pixels are kept beside them, for software frames to copy straight from.
constexpr size_t kMaxScaledBytes = size_t{16} << 20;
// A screen's worth of scaled pictures: the main window's icons at their drawn sizes take a
// few MiB; what a tween scales through is never drawn at the same size twice anyway.
// Beyond this many new copies in one frame (a tween scaling hundreds of icons) images are
// scaled while drawing instead.
constexpr int kScaledPerFrame = 96;

// A texture and a surface over the same pixels: a software renderer's streaming texture
// hands out its own pixels when locked, so the picture is held once, not twice. Falls back
// to a copy of its own for other renderers (pixels are only kept for software ones).
TextureCache::Piece TextureCache::SharedPiece(SDL_Renderer* renderer, SDL_Surface* from) {
    Piece p;
    p.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, from->w, from->h);
    void* pixels = nullptr;
    int pitch = 0;
    Uint32 format = 0;
    if (p.texture && SDL_QueryTexture(p.texture, &format, nullptr, nullptr, nullptr) == 0 &&
        format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockTexture(p.texture, nullptr, &pixels, &pitch) == 0) {
        // Rows are copied one by one because the two pitches can differ. The source must already
        // be ARGB8888, as its bytes are taken unconverted.
        for (int y = 0; y < from->h; ++y)
            std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                        static_cast<const uint8_t*>(from->pixels) + static_cast<ptrdiff_t>(y) * from->pitch,
                        static_cast<size_t>(from->w) * 4);
        SDL_UnlockTexture(p.texture);
        // The surface borrows the texture's pixels and does not own them: it is usable only while
        // the texture lives, and freeing it leaves them alone.
        p.pixels = SDL_CreateRGBSurfaceWithFormatFrom(pixels, from->w, from->h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    }
    if (!p.pixels) {
        // A texture left from a failed attempt must go before the pointer is reused. After the
        // fallback either member can still be null, so callers check.
        if (p.texture) SDL_DestroyTexture(p.texture);
        p.texture = SDL_CreateTextureFromSurface(renderer, from);
        p.pixels = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    return p;
}

size_t TextureCache::ScaledHash::operator()(const ScaledKey& k) const {
    size_t h = std::hash<uint64_t>{}(k.id);
    for (int v : {k.tint, k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Free(Entry& e) {
    for (SDL_Texture*& t : e.textures)
        if (t) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    for (SDL_Surface*& s : e.pixels)
        if (s) {
            SDL_FreeSurface(s);
            s = nullptr;
        }
    // Opacity answers and scaled copies carry the id of the entry they came from, so they leave
    // with it.
    std::erase_if(m_opaque, [&e](const auto& kv) { return kv.first.id == e.id; });
    for (auto it = m_scaledLru.begin(); it != m_scaledLru.end();) {
        if (it->first.id == e.id) {
            // Take the size before Free, which clears the piece's pointers. The map entry goes
            // before the list node because the key is read from that node.
            m_scaledBytes -= static_cast<size_t>(it->second.pixels->w) * static_cast<size_t>(it->second.pixels->h) * 4;
            Free(it->second);
            m_scaled.erase(it->first);
            it = m_scaledLru.erase(it);
        } else {
            ++it;
        }
    }
}

bool TextureCache::Opaque(const Texture* texture, Tint tint, int sx, int sy, int sw, int sh) {
    return Opaque(Find(texture, tint), sx, sy, sw, sh);
}

TextureCache::Found TextureCache::Find(const Texture* texture, Tint tint) {
    SDL_Texture* t = Get(texture, tint);
    if (!t) return {};
    // Get has just succeeded, so this finds an existing entry and does not insert one.
    const Entry& e = m_entries[texture];
    return {t, e.pixels[static_cast<size_t>(tint)], e.id, tint};
}

bool TextureCache::Opaque(const Found& found, int sx, int sy, int sw, int sh) {
    if (!m_keepPixels || !found.texture) return false;
    // Opacity does not depend on the drawn size, so the last two key fields stay zero.
    const ScaledKey key{found.id, static_cast<int>(found.tint), sx, sy, sw, sh, 0, 0};
    if (auto it = m_opaque.find(key); it != m_opaque.end()) return it->second;
    SDL_Surface* src = found.pixels;
    // A rectangle that is empty or leaves the picture counts as not opaque, and that answer is
    // remembered too. A missing surface also ends up false, so the scan below never reads through
    // null.
    bool opaque = src && sx >= 0 && sy >= 0 && sw > 0 && sh > 0 && sx + sw <= src->w && sy + sh <= src->h;
    for (int y = sy; opaque && y < sy + sh; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        for (int x = sx; x < sx + sw; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    m_opaque.emplace(key, opaque);
    return opaque;
}

// Drops only the scaled copies; decoded textures and opacity answers stay.
void TextureCache::ClearScaled() {
    for (auto& [key, piece] : m_scaledLru) Free(piece);
    m_scaledBytes = 0;
    m_scaledLru.clear();
    m_scaled.clear();
}

void TextureCache::Clear() {
    m_opaque.clear();
    for (auto& [key, e] : m_entries) Free(e);
    m_entries.clear();
    for (auto& [key, piece] : m_scaledLru) Free(piece);
    m_scaledBytes = 0;
    m_scaledLru.clear();
    m_scaled.clear();
}

void TextureCache::Free(Piece& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.pixels) SDL_FreeSurface(p.pixels);
    p = {};
}

SDL_Surface* TextureCache::Pixels(const Texture* texture, Tint tint) {
    if (!m_keepPixels || !Get(texture, tint)) return nullptr;
    return m_entries[texture].pixels[static_cast<size_t>(tint)];
}

TextureCache::Piece TextureCache::Scaled(const Texture* texture, Tint tint, int sx, int sy, int sw, int sh, int w,
                                         int h) {
    // Rejecting bad sizes before Find avoids decoding an image for a copy that would be refused
    // anyway. The overload checks again because it can be called directly.
    if (!m_keepPixels || w <= 0 || h <= 0 || w * h > kMaxScaledArea) return {};
    return Scaled(Find(texture, tint), sx, sy, sw, sh, w, h);
}

TextureCache::Piece TextureCache::Scaled(const Found& found, int sx, int sy, int sw, int sh, int w, int h) {
    if (!m_keepPixels || w <= 0 || h <= 0 || w * h > kMaxScaledArea || !found.texture) return {};
    SDL_Surface* src = found.pixels;
    if (!src || sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > src->w || sy + sh > src->h) return {};
    const ScaledKey key{found.id, static_cast<int>(found.tint), sx, sy, sw, sh, w, h};
    if (auto it = m_scaled.find(key); it != m_scaled.end()) {
        m_scaledLru.splice(m_scaledLru.begin(), m_scaledLru, it->second);
        return it->second->second;
    }
    if (m_scaledThisFrame >= kScaledPerFrame) return {};
    // Hits have returned by now, so only new copies spend the frame's budget. A copy that fails
    // below has spent its share as well.
    ++m_scaledThisFrame;
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!stretched) return {};
    const SDL_Rect r{sx, sy, sw, sh};
    Piece piece;
    if (SDL_SoftStretchLinear(src, &r, stretched, nullptr) == 0) piece = SharedPiece(m_renderer, stretched);
    SDL_FreeSurface(stretched);
    // Both halves are required: eviction and Free read the size from pixels, so a piece without
    // them must not enter the list.
    if (!piece.texture || !piece.pixels) {
        Free(piece);
        return {};
    }
    m_scaledLru.emplace_front(key, piece);
    m_scaled[key] = m_scaledLru.begin();
    m_scaledBytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    // The newest copy is at the front and eviction works from the back. The size check keeps the
    // loop from removing the copy about to be returned.
    while (m_scaledLru.size() > kMaxScaled || (m_scaledBytes > kMaxScaledBytes && m_scaledLru.size() > 1)) {
        auto& last = m_scaledLru.back();
        m_scaledBytes -= static_cast<size_t>(last.second.pixels->w) * static_cast<size_t>(last.second.pixels->h) * 4;
        Free(last.second);
        m_scaled.erase(last.first);
        m_scaledLru.pop_back();
    }
    // The caller gets copies of pointers the cache still owns; a later eviction or clear makes
    // them invalid.
    return piece;
}

void TextureCache::Purge() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry stays only while its handle still yields the address it is filed under.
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
        // Free has to come first, while e still holds the old id, or the old asset's derived
        // results would be left behind. The reset also forgets an earlier failure.
        e = Entry{};
        e.asset = Ref<Texture>(const_cast<Texture*>(texture));
        e.id = m_nextId++;
    }
    const size_t slot = static_cast<size_t>(tint);
    // The failure flag covers the whole entry: after one failed tint no new tint is attempted,
    // though those already made are still returned.
    if (e.textures[slot] || e.failed) return e.textures[slot];

    const std::string& bytes = texture->bytes();
    // The stream reads the asset's bytes in place, and the final 1 makes SDL_image close it
    // whether or not decoding succeeds.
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
    // Each tint decodes the image again, so this changes a private copy and not another slot's
    // pixels.
    if (tint != Tint::Default) ApplyTint(s, tint);
    SDL_Texture* t = nullptr;
    if (m_keepPixels) {
        const Piece p = SharedPiece(m_renderer, s);
        t = p.texture;
        e.pixels[slot] = p.pixels;
        // SharedPiece has already set the blend mode, so only the scale mode is left to set.
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    } else {
        t = SDL_CreateTextureFromSurface(m_renderer, s);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
    }
    SDL_FreeSurface(s);
    if (!t) {
        Log::Error("Texture ", texture->name(), " cannot be uploaded: ", SDL_GetError());
        e.failed = true;
        return nullptr;
    }
    e.textures[slot] = t;
    return t;
}

}  // namespace kw
