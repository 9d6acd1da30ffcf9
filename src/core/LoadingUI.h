#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The loading window: a bar that follows a target set by the loader (or by start-up).
class LoadingUI : public UIBase {
public:
    kw::Ref<kw::Slider> loadBarSlider;
    float realp = 0;
    float speed = 1;

    void OnOpen() override;
    void LateUpdate() override;

    void UpdateProgress(float target, float speed);
    void SetProgress(float value);
    // Fills the bar, lets it rest a moment, then closes the window.
    kw::Routine CloseCoro();

    float Value() const;

private:
    void SetBar(float value);
};

}  // namespace kindwater
