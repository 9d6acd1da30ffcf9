/*
 * Keeps a PNG's bytes, reads its size from the header and owns the sprites cut from it. A header
 * that fails a check leaves the size at 0, and the texture still exists.
 */
#include "engine/assets/Texture.h"

#include <cstdint>

namespace kw {

Texture::Texture(std::string name, std::string pngBytes) : Asset(std::move(name)), m_bytes(std::move(pngBytes)) {
    ReadPngSize(m_bytes, m_width, m_height);
}

// Sprites go first so that their Refs to the texture never outlive it.
Texture::~Texture() { m_sprites.clear(); }

Sprite* Texture::AddSprite(const std::string& name, Rect rect, Vec2 pivot, Vec4 border) {
    // Held by pointer, so a returned sprite stays in place when the vector grows.
    m_sprites.push_back(std::make_unique<Sprite>(name, this, rect, pivot, border));
    return m_sprites.back().get();
}

Sprite* Texture::GetSprite(const std::string& name) const {
    // Names need not be unique; the first one added wins.
    for (auto& s : m_sprites)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool Texture::ReadPngSize(const std::string& bytes, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The height field ends at byte 24.
    if (bytes.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return false;
    if (bytes.compare(12, 4, "IHDR") != 0) return false;
    // Big-endian: 00 00 01 00 gives 256.
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const uint32_t w = be32(16), h = be32(20);
    // A side may be 1 to 65536 pixels; the outputs are written only once every check has passed.
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace kw
