#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace kw {

enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };

// A text in the rect. The backend lays it out and draws it, rich-text colour tags included;
// the UI measures it through TextService for layout.
class Text : public Graphic {
public:
    std::string text;
    std::string font;  // font asset path or family; empty: the default face
    int fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.f;
    bool supportRichText = true;

    void SetText(std::string value) {
        if (value == text) return;
        text = std::move(value);
        SetLayoutDirty();
    }

    // The style the backend sees.
    TextStyle style() const;
    // Unwrapped width of the whole text.
    float preferredWidth() const override;
    // Height of the text wrapped at the rect's width (when wrapping).
    float preferredHeight() const override;
    void Populate(const GraphicContext& ctx, DrawList& out) override;

protected:
    // The font name to pass on; a label with a font asset answers its path.
    virtual const std::string& fontName() const { return font; }

private:
    // Layout asks every frame; the font system is only asked again when something changed.
    Vec2 Measure(bool wrap, float wrapWidth) const;
    struct MeasureCache {
        std::string text;
        TextStyle style;
        float wrapWidth = -1;
        Vec2 size;
        const void* service = nullptr;
        bool valid = false;
    };
    mutable MeasureCache m_measured[2];  // unwrapped, wrapped
};

}  // namespace kw
