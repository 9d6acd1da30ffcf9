#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace kindwater {

// Keeps a scrollbar and a slider in step, one running against the other.
class ScrollSlider : public kw::Component {
public:
    enum class Type : int32_t { TopToDown = 0, DownToTop = 1, LeftToRight = 2, RightToLeft = 3 };

    kw::Ref<kw::Scrollbar> scrollbar;
    kw::Ref<kw::Slider> slider;
    Type ChooseType = Type::TopToDown;

    void Start() override;
    // Gives both controls the direction of ChooseType; run when the settings change.
    void OnValidate();

private:
    void OnScroll(float v);
    void OnSlide(float v);
    // Each side's change sets the other; this stops the echo coming back.
    bool m_syncing = false;
};

}  // namespace kindwater
