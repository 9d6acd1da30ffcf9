#pragma once
#include <array>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace kw {

// GPU copies of texture assets, decoded from their PNG bytes on first use. Each entry keeps a
// weak reference to its asset: when the asset is unloaded (or another one takes its address)
// the entry is dropped and decoded afresh. The grey and dark tints are copies made once.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the bytes do not decode (logged once per asset).
    SDL_Texture* Get(const Texture* texture, Tint tint = Tint::Default);
    // Frees the entries whose asset is gone.
    void Purge();
    void Clear();

    size_t size() const { return m_entries.size(); }
    // How many times an image was decoded, for tests of the cache.
    size_t decodes() const { return m_decodes; }

private:
    struct Entry {
        Ref<Texture> asset;
        std::array<SDL_Texture*, 3> textures{};
        bool failed = false;
    };
    static void Free(Entry& e);
    SDL_Renderer* m_renderer;
    std::unordered_map<const Texture*, Entry> m_entries;
    size_t m_decodes = 0;
};

}  // namespace kw
