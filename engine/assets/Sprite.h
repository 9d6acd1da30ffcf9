#pragma once
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace kw {

class Texture;

// A named rectangle of a texture, in pixels from the texture's bottom-left corner.
class Sprite : public Asset {
public:
    Sprite(std::string name, Texture* texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, Vec4 border = {});
    Texture* texture() const;
    const Rect& rect() const { return m_rect; }
    // Normalised within the rectangle; (0.5, 0.5) is the centre.
    Vec2 pivot() const { return m_pivot; }
    // Nine-slice border in pixels: x left, y bottom, z right, w top.
    Vec4 border() const { return m_border; }

private:
    Ref<Texture> m_texture;
    Rect m_rect;
    Vec2 m_pivot;
    Vec4 m_border;
};

}  // namespace kw
