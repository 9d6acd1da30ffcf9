/*
 * A click starts two tweens of equal length: the knob moves to the opposite mark while closeImg
 * fades in or out. For a click, m_isOn flips and onValueChanged runs when the slide completes, so
 * IsOn() gives the old state until then. IsOn(bool) uses no tween and writes the state, the knob's
 * place and the image's visibility directly.
 */
#include "src/ui/widgets/SliderButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"

namespace kindwater {

void SliderButton::Awake() {
    auto* button = GetComponent<kw::Button>();
    // A non-zero id means the listener is already bound; binding again would run OnClickButton
    // twice for one click.
    if (!button || m_clickListener) return;
    kw::Ref<SliderButton> self(this);
    m_clickListener = button->onClick.AddListener([self] {
        if (SliderButton* s = self.Get()) s->OnClickButton();
    });
}

void SliderButton::IsOn(bool value) {
    m_isOn = value;
    kw::Transform* mark = value ? rightPos.Get() : leftPos.Get();
    if (handler && mark) handler->transform()->SetLocalPosition(mark->localPosition());
    if (closeImg) closeImg->gameObject()->SetActive(!value);
}

void SliderButton::SetCloseAlpha(float a) {
    if (!closeImg) return;
    kw::Color c = closeImg->color;
    c.a = a;
    closeImg->color = c;
}

void SliderButton::OnClickButton() {
    const bool wasOn = m_isOn;
    kw::Transform* mark = wasOn ? leftPos.Get() : rightPos.Get();
    kw::Ref<SliderButton> self(this);
    // Captures the state at the click, so the result is its opposite whatever m_isOn holds when
    // the tween ends.
    auto finish = [self, wasOn] {
        SliderButton* s = self.Get();
        if (!s) return;
        s->m_isOn = !wasOn;
        if (s->onValueChanged) s->onValueChanged(s->m_isOn);
    };
    if (handler && mark) {
        kw::Transform* knob = handler->transform();
        kw::DOKill(knob);
        kw::DOLocalMove(knob, mark->localPosition(), Duration).OnComplete(finish);
    } else {
        // Without a knob to slide, keep the same timing so the owner sees one behaviour.
        kw::TweenSystem::DelayedCall(this, Duration, finish);
    }

    if (!closeImg) return;
    kw::Image* img = closeImg.Get();
    // Stops a fade still running on the image, so two tweens never write its alpha together.
    kw::DOKill(img);
    kw::Ref<kw::Image> imgRef(img);
    auto getter = [imgRef] { return imgRef ? imgRef->color.a : 0.f; };
    auto setter = [imgRef](float a) {
        if (!imgRef) return;
        kw::Color c = imgRef->color;
        c.a = a;
        imgRef->color = c;
    };
    if (wasOn) {
        // Going off: the last fade-out left the image inactive, so it is activated before it fades
        // in from 0.
        img->gameObject()->SetActive(true);
        SetCloseAlpha(0);
        kw::TweenSystem::To(img, getter, setter, 1.f, Duration);
    } else {
        SetCloseAlpha(1);
        // Deactivated at the end of the fade, since hiding it earlier would cut the fade short.
        kw::TweenSystem::To(img, getter, setter, 0.f, Duration).OnComplete([imgRef] {
            if (imgRef) imgRef->gameObject()->SetActive(false);
        });
    }
}

}  // namespace kindwater
