#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

namespace kw {

// Text measurement, served by the backend's font system (or an estimate when there is none),
// so that labels can report their preferred size.
class TextService {
public:
    virtual ~TextService() = default;
    // The size in canvas units that the text takes at style.fontSize, wrapped at wrapWidth
    // when style.wrap is set and wrapWidth > 0. Rich-text tags take no room.
    virtual Vec2 Measure(const TextStyle& style, std::string_view text, float wrapWidth) = 0;

    // The installed service; an estimating one until a backend installs its own.
    static TextService& Current();
    static void Install(std::shared_ptr<TextService> service);
};

}  // namespace kw
