/*
 * Holds the one text measuring service in use and supplies a rough estimator when none is
 * installed. The estimator walks the UTF-8 bytes once, adding up widths and counting lines.
 */
#include "engine/ui/TextService.h"

#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

namespace kw {
namespace {

// Without a font system: CJK and emoji a full em wide, other characters about half.
class EstimatingTextService final : public TextService {
public:
    // At size 20 and line spacing 1, "ab" measures 11 + 11 = 22 wide and 24 high; wrapped at 20 it
    // becomes two lines, 11 wide and 48 high. Empty text still counts as one line.
    Vec2 Measure(const TextStyle& style, std::string_view text, float wrapWidth) override {
        const float em = static_cast<float>(style.fontSize);
        const float lineHeight = em * 1.2f * style.lineSpacing;
        float line = 0, widest = 0;
        int lines = 1;
        for (size_t i = 0; i < text.size();) {
            if (style.richText && text[i] == '<') {
                const auto close = text.find('>', i);
                // A '<' with no closing '>' yields an empty tag, so it is measured as an ordinary
                // character, as are tags other than colour.
                const std::string_view tag = text.substr(i, close == std::string_view::npos ? 0 : close - i + 1);
                if (tag.starts_with("<color=") || tag == "</color>") {
                    i = close + 1;
                    continue;
                }
            }
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                widest = std::max(widest, line);
                line = 0;
                ++lines;
                ++i;
                continue;
            }
            // The lead byte gives the length of the UTF-8 sequence; three bytes or more count as
            // full width.
            const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            const float w = len >= 3 ? em : em * 0.55f;
            // Requiring line > 0 puts at least one character on each line, even when wrapWidth is
            // narrower than that character.
            if (style.wrap && wrapWidth > 0 && line + w > wrapWidth && line > 0) {
                widest = std::max(widest, line);
                line = 0;
                ++lines;
            }
            line += w;
            i += static_cast<size_t>(len);
        }
        widest = std::max(widest, line);
        return {widest, lines * lineHeight};
    }
};

std::shared_ptr<TextService>& Slot() {
    static std::shared_ptr<TextService> s = std::make_shared<EstimatingTextService>();
    return s;
}
}  // namespace

TextService& TextService::Current() { return *Slot(); }

void TextService::Install(std::shared_ptr<TextService> service) {
    // A null service brings the estimator back. The slot drops its hold on the old one, so don't
    // keep a reference from Current() across this call.
    Slot() = service ? std::move(service) : std::make_shared<EstimatingTextService>();
    // Every text may measure differently now.
    LayoutRebuilder::MarkAllForRebuild();
}

}  // namespace kw
