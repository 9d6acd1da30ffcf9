#include "src/core/LoadingUI.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"

namespace kindwater {

void LoadingUI::OnOpen() {
    realp = 0;
    SetBar(0);
}

float LoadingUI::Value() const {
    const kw::Slider* bar = loadBarSlider.Get();
    return bar ? bar->value() : 0;
}

void LoadingUI::SetBar(float value) {
    if (kw::Slider* bar = loadBarSlider.Get()) bar->SetValueWithoutNotify(value);
}

void LoadingUI::LateUpdate() {
    const float t = speed * kw::Time::deltaTime();
    const float value = Value();
    if (realp < 1) {
        // The same share of the remaining gap each frame: the bar creeps and never overshoots.
        SetBar(kw::mathf::Lerp(value, realp, t));
    } else {
        // Filling up runs at a steady rate, so the end is reached, not approached.
        const float gap = realp - value;
        SetBar(std::abs(gap) <= t ? realp : value + (gap > 0 ? t : -t));
    }
}

void LoadingUI::UpdateProgress(float target, float newSpeed) {
    realp = target;
    speed = newSpeed;
}

void LoadingUI::SetProgress(float value) {
    realp = value;
    SetBar(value);
}

kw::Routine LoadingUI::CloseCoro() {
    // The routine may outlive the window (it runs on the caller's host): check it each step.
    kw::Ref<LoadingUI> self(this);
    UpdateProgress(1, 1);
    co_await kw::NextFrame();
    co_await kw::Until([self] { return !self || self->Value() >= 1; });
    co_await kw::Seconds(0.1f);
    co_await kw::Seconds(0.5f);
    if (LoadingUI* ui = self.Get()) ui->Close();
}

}  // namespace kindwater
