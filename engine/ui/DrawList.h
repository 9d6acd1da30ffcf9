#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace kw {

class Texture;

// Where a text sits in its box.
enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

enum class FontStyle : uint8_t { Normal, Bold, Italic, BoldAndItalic };

// The grey and dark image materials, the default one, and the silhouette a planar shadow
// draws (the picture's coverage in the vertex colour).
enum class Tint : uint8_t { Default, Grey, Dark, Shadow };
constexpr int kTintCount = 4;

// Everything that decides how a text looks; the backend caches rasterised texts by it.
struct TextStyle {
    std::string font;  // font asset path or family name; empty: the default CJK face
    int fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;        // wrap at the box width; false: overflow
    float lineSpacing = 1.f;
    bool richText = true;    // <color=#RRGGBB> and <color=#RRGGBBAA> tags
    bool operator==(const TextStyle&) const = default;
};

struct DrawVertex {
    Vec2 pos;  // screen pixels, origin bottom-left
    Vec2 uv;   // texture coordinates, origin top-left of the texture
    Color color;
};

// One text to draw: the backend lays it out in the box spanned by the four corners.
struct DrawText {
    std::string text;
    TextStyle style;
    Color color;
    Vec2 corners[4];   // screen pixels: bottom-left, top-left, top-right, bottom-right
    Vec2 boxSize;      // the box in canvas units (what wrapping and alignment use)
    float pixelsPerUnit = 1.f;  // canvas units to screen pixels, for crisp rasterising
};

struct DrawCmd {
    enum class Kind : uint8_t { Triangles, Text };
    Kind kind = Kind::Triangles;
    Tint tint = Tint::Default;
    const Texture* texture = nullptr;  // Triangles: null draws plain colour
    uint32_t firstVertex = 0;          // Triangles: a triangle list in DrawList::vertices
    uint32_t vertexCount = 0;
    uint32_t textIndex = 0;            // Text: index into DrawList::texts
    bool clipped = false;
    Rect clip;                         // screen pixels, when clipped
};

// One frame's worth of UI drawing, in drawing order (later commands draw over earlier ones).
// The UI fills it; a backend draws it.
class DrawList {
public:
    std::vector<DrawVertex> vertices;
    std::vector<DrawCmd> cmds;
    std::vector<DrawText> texts;
    Color clearColor{0.96f, 0.93f, 0.86f, 1.f};

    void Clear() {
        vertices.clear();
        cmds.clear();
        texts.clear();
    }
};

}  // namespace kw
