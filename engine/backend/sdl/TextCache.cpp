/*
 * Turns each text to draw into a texture, rasterised on first request and reused while its key
 * matches. Get decides which colour to rasterise in; Lookup builds the key, then moves a hit to
 * the front of the list or rasterises and stores a miss. The list owns the entries in order of use
 * and the map holds iterators into it, so the two must change together.
 */
#include "engine/backend/sdl/TextCache.h"

#include "engine/backend/sdl/TextureCache.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <functional>

namespace kw {
namespace {
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.f)); }
// A few screens of labels; a counter that changes every second would fill any count.
constexpr size_t kMaxBytes = size_t{12} << 20;
}  // namespace

size_t TextCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(k.style.font));
    mix(static_cast<size_t>(k.style.fontSize));
    // Rasterise splits alignment into thirds, 0 to 8, which fits bits 4 to 7 below wrap at bit 8
    // and richText at bit 9.
    mix(static_cast<size_t>(k.style.fontStyle) | static_cast<size_t>(k.style.alignment) << 4 |
        static_cast<size_t>(k.style.wrap) << 8 | static_cast<size_t>(k.style.richText) << 9);
    mix(std::hash<float>{}(k.style.lineSpacing));
    mix(k.rgb);
    mix(static_cast<size_t>(k.pixelSize) << 32 ^ static_cast<size_t>(k.boxW) << 16 ^ static_cast<size_t>(k.boxH));
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, TextEngine& engine, size_t capacity)
    : m_renderer(renderer), m_engine(engine), m_capacity(capacity < 1 ? 1 : capacity) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Free(Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.pixels) SDL_FreeSurface(e.pixels);
    e.texture = nullptr;
    e.pixels = nullptr;
}

void TextCache::Clear() {
    for (auto& [key, e] : m_lru)
        Free(e);
    m_bytes = 0;
    m_lru.clear();
    m_map.clear();
}

const TextCache::Entry* TextCache::Get(const DrawText& t) {
    if (t.text.empty()) return nullptr;
    // One colour and no colour glyphs: drawn in white and tinted when drawn, so a colour tween
    // reuses the picture. Colour tags and emoji need their colours in the picture itself.
    const bool tags = t.style.richText && t.text.find("<color=") != std::string::npos;
    if (!tags && !m_forSoftware) {
        // With emoji the white entry stays cached, and its colourGlyphs flag sends later calls on
        // to the coloured entry without rasterising again.
        const Entry* white = Lookup(t, Color::White());
        if (white && !white->colourGlyphs) return white;
    }
    return Lookup(t, {t.color.r, t.color.g, t.color.b, 1.f});
}

const TextCache::Entry* TextCache::Lookup(const DrawText& t, Color base) {
    const float ppu = t.pixelsPerUnit > 0 ? t.pixelsPerUnit : 1.f;
    // Sizes are keyed in whole pixels: font size 20 at 1.5 pixels per unit gives 30, and a 100 by
    // 40 box gives 150 by 60. Alpha is not in the key.
    Key key{t.text, t.style, uint32_t(Byte(base.r)) << 16 | uint32_t(Byte(base.g)) << 8 | Byte(base.b),
            std::max(1, static_cast<int>(std::lround(t.style.fontSize * ppu))),
            static_cast<int>(std::lround(t.boxSize.x * ppu)), static_cast<int>(std::lround(t.boxSize.y * ppu))};
    auto it = m_map.find(key);
    if (it != m_map.end()) {
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        // An entry without a texture is a remembered failure: the text is not tried again until
        // the entry is evicted or cleared.
        return it->second->second.texture ? &it->second->second : nullptr;
    }

    Entry e;
    e.boxPixels = {static_cast<float>(key.boxW), static_cast<float>(key.boxH)};
    e.tinted = base == Color::White();
    TextEngine::Raster r = m_engine.Rasterise(t.style, t.text, base, key.pixelSize, e.boxPixels);
    ++m_rasterisations;
    e.colourGlyphs = r.colourGlyphs;
    if (r.surface) {
        e.width = r.surface->w;
        e.height = r.surface->h;
        e.offset = r.offset;
        if (m_forSoftware) {
            const TextureCache::Piece piece = TextureCache::SharedPiece(m_renderer, r.surface);
            e.texture = piece.texture;
            e.pixels = piece.pixels;
        } else {
            e.texture = SDL_CreateTextureFromSurface(m_renderer, r.surface);
        }
        SDL_FreeSurface(r.surface);
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
        // Four bytes a pixel, so 200 by 50 counts 40,000. Eviction subtracts the same product,
        // which keeps the total balanced.
        m_bytes += static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4;
    }
    m_lru.emplace_front(std::move(key), e);
    m_map[m_lru.front().first] = m_lru.begin();
    const Entry* made = &m_lru.front().second;
    while (m_lru.size() > m_capacity || m_bytes > kMaxBytes) {
        auto& last = m_lru.back();
        // The new entry survives even if it alone exceeds the byte limit, since it is read after
        // the loop.
        if (&last.second == made) break;
        m_bytes -= static_cast<size_t>(last.second.width) * static_cast<size_t>(last.second.height) * 4;
        Free(last.second);
        m_map.erase(last.first);
        m_lru.pop_back();
    }
    return made->texture ? made : nullptr;
}

}  // namespace kw
