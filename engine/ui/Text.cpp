#include "engine/ui/Text.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"

namespace kw {
namespace {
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

float Text::preferredWidth() const {
    if (text.empty()) return 0;
    TextStyle s = style();
    s.wrap = false;
    return TextService::Current().Measure(s, text, 0).x;
}

float Text::preferredHeight() const {
    if (text.empty()) return 0;
    const RectTransform* rt = transform()->AsRect();
    const float width = rt ? rt->rect().width : 0;
    return TextService::Current().Measure(style(), text, width).y;
}

void Text::Populate(const GraphicContext& ctx, DrawList& out) {
    const RectTransform* rt = transform()->AsRect();
    if (!rt || text.empty()) return;
    const Color c = FinalColor(ctx);
    if (c.a <= 0) return;
    const Rect r = rt->rect();
    uint32_t index = 0;
    DrawText& dt = UIRenderer::NextText(out, index);
    if (dt.text != text) dt.text.assign(text);
    FillStyle(dt.style, *this, fontName());
    dt.color = c;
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
