#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/backend/sdl/TextEngine.h"
#include "engine/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace kw {

// Rasterised texts, kept until their text, style or pixel box changes (or their colour, for
// texts with colour tags or emoji); the least recently drawn go first once the cache is full.
// A fade or a tint of a plain text reuses the picture.
class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // the picture (ARGB8888), kept for software frames
        int width = 0, height = 0;
        Vec2 offset;     // top-left of the picture relative to the box's, pixels
        Vec2 boxPixels;  // the box it was laid out in, pixels
        bool tinted = false;        // drawn in white: the text's colour applies when drawing
        bool colourGlyphs = false;  // has emoji, whose colours a tint would spoil
    };

    TextCache(SDL_Renderer* renderer, TextEngine& engine, size_t capacity = 512);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // For software renderers, which blend a colour-modulated picture in slow generic code and
    // are quicker copying pixels themselves: every text is drawn in its own colour (a colour
    // change draws anew) and its pixels are kept.
    void SetForSoftware(bool on) { m_forSoftware = on; }

    // Null when nothing could be drawn (an empty text, no fonts).
    const Entry* Get(const DrawText& text);
    void Clear();

    size_t size() const { return m_map.size(); }
    size_t rasterisations() const { return m_rasterisations; }

private:
    struct Key {
        std::string text;
        TextStyle style;
        uint32_t rgb;
        int pixelSize, boxW, boxH;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    using Lru = std::list<std::pair<Key, Entry>>;
    const Entry* Lookup(const DrawText& text, Color base);
    static void Free(Entry& e);

    SDL_Renderer* m_renderer;
    TextEngine& m_engine;
    size_t m_capacity;
    Lru m_lru;  // most recent first
    std::unordered_map<Key, Lru::iterator, KeyHash> m_map;
    size_t m_rasterisations = 0;
    size_t m_bytes = 0;  // of the pictures held
    bool m_forSoftware = false;
};

}  // namespace kw
