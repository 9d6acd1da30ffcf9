#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// A short line over the top of the main window that takes no input and leaves by itself:
// why a release did harm, a title reached. A new line replaces the one shown and starts its
// time again, so a burst of releases shows one banner, not a pile.
class BannerUI : public UIBase {
public:
    static constexpr float kSeconds = 3.0f;

    kw::Ref<kw::Text> Line;
    kw::Ref<kw::GameObject> Good;  // jade ground of good news
    kw::Ref<kw::GameObject> Bad;   // rose ground of a warning

    static BannerUI* Show(const std::string& text, bool good);

    void Update() override;
    const std::string& Shown() const { return m_text; }

private:
    std::string m_text;
    float m_left = 0;
};

}  // namespace kindwater
