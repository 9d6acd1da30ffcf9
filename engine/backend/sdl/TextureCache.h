#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace kw {

// GPU copies of texture assets, decoded from their PNG bytes on first use. Each entry keeps a
// weak reference to its asset: when the asset is unloaded (or another one takes its address)
// the entry is dropped and decoded afresh. The grey and dark tints are copies made once.
class TextureCache {
public:
    // keepPixels: also keep each decoded image in memory, for ready-scaled copies (software
    // renderers blend 1:1 copies several times faster than they scale).
    explicit TextureCache(SDL_Renderer* renderer, bool keepPixels = false)
        : m_renderer(renderer), m_keepPixels(keepPixels) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // An image as the renderer holds it, and its pixels (ARGB8888) when they are kept.
    struct Piece {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        explicit operator bool() const { return texture != nullptr; }
    };

    // A texture of from's picture and, for a software renderer, a surface over the very same
    // pixels (its streaming texture hands them out), so the picture is held once; elsewhere
    // the surface is a copy of its own. from stays the caller's.
    static Piece SharedPiece(SDL_Renderer* renderer, SDL_Surface* from);
    // Drops the ready-scaled copies (a new screen scales other pictures).
    void ClearScaled();

    // What one look-up finds for a texture and tint, for a whole draw command: the texture,
    // its kept pixels (or null) and the entry it came from.
    struct Found {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        uint64_t id = 0;
        Tint tint = Tint::Default;
    };
    Found Find(const Texture* texture, Tint tint = Tint::Default);
    // Scaled and Opaque for what Find answered, without looking it up again.
    Piece Scaled(const Found& found, int sx, int sy, int sw, int sh, int w, int h);
    bool Opaque(const Found& found, int sx, int sy, int sw, int sh);

    // Null when the bytes do not decode (logged once per asset).
    SDL_Texture* Get(const Texture* texture, Tint tint = Tint::Default);
    // The decoded pixels behind Get; null unless pixels are kept.
    SDL_Surface* Pixels(const Texture* texture, Tint tint = Tint::Default);
    // The part src (texture pixels, origin top-left) of the image, scaled to w × h. Empty when
    // there is no such copy and none is made now (too big, or too many made this frame).
    Piece Scaled(const Texture* texture, Tint tint, int sx, int sy, int sw, int sh, int w, int h);
    // Whether every pixel of the part src is fully opaque, so that it may be copied without
    // blending. False when the pixels are not kept or the part is out of the image.
    bool Opaque(const Texture* texture, Tint tint, int sx, int sy, int sw, int sh);
    // Starts a frame: the budget for new scaled copies is renewed.
    void BeginFrame() { m_scaledThisFrame = 0; }
    // Frees the entries whose asset is gone.
    void Purge();
    void Clear();

    size_t size() const { return m_entries.size(); }
    // How many times an image was decoded, for tests of the cache.
    size_t decodes() const { return m_decodes; }

private:
    struct Entry {
        Ref<Texture> asset;
        std::array<SDL_Texture*, kTintCount> textures{};
        std::array<SDL_Surface*, kTintCount> pixels{};
        uint64_t id = 0;  // tells apart entries made for the same address
        bool failed = false;
    };
    struct ScaledKey {
        uint64_t id;
        int tint, sx, sy, sw, sh, w, h;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledHash {
        size_t operator()(const ScaledKey& k) const;
    };
    using ScaledLru = std::list<std::pair<ScaledKey, Piece>>;
    static void Free(Piece& p);
    void Free(Entry& e);
    SDL_Renderer* m_renderer;
    bool m_keepPixels;
    std::unordered_map<const Texture*, Entry> m_entries;
    ScaledLru m_scaledLru;
    std::unordered_map<ScaledKey, ScaledLru::iterator, ScaledHash> m_scaled;
    std::unordered_map<ScaledKey, bool, ScaledHash> m_opaque;  // by part, with w = h = 0
    size_t m_decodes = 0;
    uint64_t m_nextId = 1;
    int m_scaledThisFrame = 0;
    size_t m_scaledBytes = 0;
};

}  // namespace kw
