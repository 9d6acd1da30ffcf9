/*
 * Turns a label's fields into a TextStyle, which serves both measuring for layout and drawing.
 * Measurements come from the current TextService and are cached; drawing fills a DrawText slot and
 * adds a command that refers to it by index.
 */
#include "engine/ui/Text.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"

namespace kw {
namespace {
// Writes into an existing style so that its font string is reassigned only when the name differs.
void FillStyle(TextStyle& s, const Text& t, const std::string& font) {
    if (s.font != font) s.font = font;
    s.fontSize = t.fontSize;
    s.fontStyle = t.fontStyle;
    s.alignment = t.alignment;
    s.wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
    s.lineSpacing = t.lineSpacing;
    s.richText = t.supportRichText;
}
}  // namespace

TextStyle Text::style() const {
    TextStyle s;
    FillStyle(s, *this, fontName());
    return s;
}

Vec2 Text::Measure(bool wrap, float wrapWidth) const {
    // Separate slots keep the unwrapped width query and the wrapped height query from evicting
    // each other within a layout pass.
    MeasureCache& c = m_measured[wrap ? 1 : 0];
    TextService& service = TextService::Current();
    const TextStyle& cs = c.style;
    // Wrap needs no test because it picks the slot. The service is compared so that installing
    // another one makes the old size stale.
    if (c.valid && c.service == &service && c.wrapWidth == wrapWidth && c.text == text && cs.font == fontName() &&
        cs.fontSize == fontSize && cs.fontStyle == fontStyle && cs.alignment == alignment &&
        cs.lineSpacing == lineSpacing && cs.richText == supportRichText)
        return c.size;
    FillStyle(c.style, *this, fontName());
    // FillStyle took wrap from horizontalOverflow; the caller's choice must replace it, since
    // preferredWidth measures unwrapped even for a wrapping label.
    c.style.wrap = wrap;
    c.size = service.Measure(c.style, text, wrapWidth);
    c.text = text;
    c.wrapWidth = wrapWidth;
    c.service = &service;
    c.valid = true;
    return c.size;
}

float Text::preferredWidth() const {
    if (text.empty()) return 0;
    return Measure(false, 0).x;
}

float Text::preferredHeight() const {
    if (text.empty()) return 0;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const RectTransform* rt = transform()->AsRect();
    // A width of 0 tells the service not to wrap.
    return Measure(wrap, wrap && rt ? rt->rect().width : 0).y;
}

void Text::Populate(const GraphicContext& ctx, DrawList& out) {
    if (text.empty()) return;
    const Color c = FinalColor(ctx);
    // Leaves before NextText, so an invisible text uses up no slot.
    if (c.a <= 0) return;
    const Rect r = ctx.rect;
    uint32_t index = 0;
    // The slot may still hold an earlier frame's text, so the fields below are all set again.
    DrawText& dt = UIRenderer::NextText(out, index);
    if (dt.text != text) dt.text.assign(text);
    FillStyle(dt.style, *this, fontName());
    dt.color = c;
    // The corners go round the rect from its minimum corner, first along y, then along x.
    dt.corners[0] = ctx.toScreen.Apply({r.x, r.y});
    dt.corners[1] = ctx.toScreen.Apply({r.x, r.y + r.height});
    dt.corners[2] = ctx.toScreen.Apply({r.x + r.width, r.y + r.height});
    dt.corners[3] = ctx.toScreen.Apply({r.x + r.width, r.y});
    dt.boxSize = r.size();
    dt.pixelsPerUnit = ctx.toScreen.Scale();
    DrawCmd& cmd = out.cmds.emplace_back();
    cmd.kind = DrawCmd::Kind::Text;
    cmd.tint = EffectiveTint();
    cmd.textIndex = index;
    cmd.clipped = ctx.clipped;
    cmd.clip = ctx.clipped ? ctx.clip : Rect{};
}

}  // namespace kw
