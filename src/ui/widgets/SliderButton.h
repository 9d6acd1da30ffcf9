#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace kindwater {

// An on/off switch whose knob slides between two marks; the state changes when the slide ends.
class SliderButton : public kw::Component {
public:
    static constexpr float Duration = 0.1f;

    kw::Ref<kw::Image> handler;
    kw::Ref<kw::Image> closeImg;
    kw::Ref<kw::Transform> leftPos;
    kw::Ref<kw::Transform> rightPos;
    std::function<void(bool)> onValueChanged;
    bool m_isOn = false;

    // Binds OnClickButton to a button on the same object.
    void Awake() override;

    bool IsOn() const { return m_isOn; }
    // Puts the switch in the state at once, without reporting it.
    void IsOn(bool value);
    void OnClickButton();

private:
    void SetCloseAlpha(float a);
    int m_clickListener = 0;
};

}  // namespace kindwater
