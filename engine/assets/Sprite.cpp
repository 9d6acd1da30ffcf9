/*
 * Stores a sprite's geometry as given, without checking the rectangle against the texture's size.
 */
#include "engine/assets/Sprite.h"

#include "engine/assets/Texture.h"

namespace kw {

Sprite::Sprite(std::string name, Texture* texture, Rect rect, Vec2 pivot, Vec4 border)
    : Asset(std::move(name)), m_texture(texture), m_rect(rect), m_pivot(pivot), m_border(border) {}

Texture* Sprite::texture() const { return m_texture.Get(); }

}  // namespace kw
