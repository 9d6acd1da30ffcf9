#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// Builds a colour from 0xRRGGBB and an alpha.
Rgba Hex(uint32_t rgb, float a = 1.f);
Rgba Mix(const Rgba& a, const Rgba& b, float t);

// A float RGBA picture, premultiplied, row 0 at the top. Every drawing call blends "over" and
// is anti-aliased by coverage from a signed distance, so edges stay soft at any size.
class Image {
public:
    Image() = default;
    Image(int w, int h);

    int width() const { return m_w; }
    int height() const { return m_h; }
    Rgba& at(int x, int y) { return m_px[static_cast<size_t>(y) * m_w + x]; }
    const Rgba& at(int x, int y) const { return m_px[static_cast<size_t>(y) * m_w + x]; }

    // Blends a straight-alpha colour over pixel (x, y) with extra coverage.
    void Blend(int x, int y, const Rgba& straight, float coverage);
    // Paints every pixel where shade(x, y) gives coverage > 0; colour chosen per pixel.
    // Only pixels inside the box (x0, y0)-(x1, y1) are visited when one is given.
    void Paint(const std::function<float(float x, float y)>& coverage, const std::function<Rgba(float x, float y)>& colour,
               float x0 = -1e9f, float y0 = -1e9f, float x1 = 1e9f, float y1 = 1e9f);

    void RoundRect(float x, float y, float w, float h, float radius, const Rgba& top, const Rgba& bottom);
    void RoundRectOutline(float x, float y, float w, float h, float radius, float thickness, const Rgba& c);
    void Circle(float cx, float cy, float radius, const Rgba& inner, const Rgba& outer);
    void Ellipse(float cx, float cy, float rx, float ry, const Rgba& c);

    // Draws src scaled into the box (dx, dy, dw, dh) with area averaging, at an opacity.
    void Draw(const Image& src, float dx, float dy, float dw, float dh, float opacity = 1.f);
    // The alpha of this image blurred, tinted and offset: a soft drop shadow to draw beneath.
    Image Shadow(float radius, const Rgba& tint) const;
    // The smallest box holding every pixel with alpha above a threshold.
    void Bounds(int& x0, int& y0, int& x1, int& y1) const;
    Image Crop(int x0, int y0, int x1, int y1) const;
    // Rotates the hue and scales saturation and value of every pixel.
    void Recolour(float hueDegrees, float saturation, float value);

    // Straight-alpha 8-bit RGBA rows, top first.
    std::vector<uint8_t> ToRgba8() const;

private:
    int m_w = 0, m_h = 0;
    std::vector<Rgba> m_px;
};

// Coverage of a signed distance (negative inside) for a one-pixel soft edge.
float Coverage(float distance);
float RoundRectDistance(float px, float py, float x, float y, float w, float h, float radius);

}  // namespace artgen
