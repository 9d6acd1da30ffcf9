#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace kindwater {

// A count picker: a slider over [MinCount, MaxCount] with the bounds and the pick as labels.
class DragSlider : public kw::Component {
public:
    kw::Ref<kw::Slider> Slider;
    kw::Ref<kw::Text> Min;
    kw::Ref<kw::Text> Max;
    kw::Ref<kw::Text> Current;
    kw::Ref<kw::Button> Confirm;  // wired by the owner
    int32_t Count = 0;
    int32_t MinCount = 0;
    int32_t MaxCount = 0;

    void Awake() override;
    void OnDestroy() override;
    void Set(int32_t min, int32_t max);
    void OnValueChange(int32_t value);

private:
    int m_listener = 0;
};

}  // namespace kindwater
