#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"

namespace kindwater {

// A bar filled to value / max of its track, with a label "value/max" in whole numbers.
class ProgressBar : public kw::Component {
public:
    kw::Ref<kw::RectTransform> fillRect;
    kw::Ref<kw::RectTransform> bar;
    kw::Ref<kw::Text> valueTxt;
    float m_max = 1;
    float m_val = 0;

    float Max() const { return m_max; }
    // Only a maximum above 0 is taken.
    void Max(float value);
    float Value() const { return m_val; }
    // Clamped to [0, max].
    void Value(float value);

private:
    void Refresh();
};

}  // namespace kindwater
