#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"

namespace kw {

// A PNG image and the named sprites cut from it. The file bytes are kept as shipped; the
// renderer decodes and uploads them. A plain .png yields one sprite named after the file.
class Texture : public Asset {
public:
    Texture(std::string name, std::string pngBytes);
    ~Texture() override;

    const std::string& bytes() const { return m_bytes; }
    // From the PNG header; 0 when the bytes are not a PNG.
    int width() const { return m_width; }
    int height() const { return m_height; }

    Sprite* AddSprite(const std::string& name, Rect rect, Vec2 pivot = {0.5f, 0.5f}, Vec4 border = {});
    // nullptr when the texture has no sprite of that name.
    Sprite* GetSprite(const std::string& name) const;
    const std::vector<std::unique_ptr<Sprite>>& sprites() const { return m_sprites; }

    // Reads width and height from a PNG header; false when the bytes are not a PNG.
    static bool ReadPngSize(const std::string& bytes, int& width, int& height);

private:
    std::string m_bytes;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::unique_ptr<Sprite>> m_sprites;
};

}  // namespace kw
