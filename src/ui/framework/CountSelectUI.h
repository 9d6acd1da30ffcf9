#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// Picks how many (1 to max) with a slider and -/+ buttons; Sure hands the count to the caller.
class CountSelectUI : public UIBase {
public:
    kw::Ref<kw::Image> Icon;
    kw::Ref<kw::Text> Name;
    kw::Ref<kw::Text> Type;
    kw::Ref<kw::Button> SureBtn;
    kw::Ref<kw::Button> ReduceBtn;
    kw::Ref<kw::Button> AddBtn;
    kw::Ref<kw::Button> CloseBtn;
    kw::Ref<kw::Slider> slider;
    kw::Ref<kw::Text> CountText;
    std::function<void(int32_t)> action;
    int32_t max = 1;
    int32_t count = 1;

    void Awake() override;
    kw::Button* BackgroundButton() override { return CloseBtn.Get(); }

    // id names what is counted and is not used here.
    void SetUp(const std::string& id, int32_t max, std::function<void(int32_t)> action);

    void OnSliderChanged(float value);
    void OnReduceBtn() { Step(-1); }
    void OnAddBtn() { Step(1); }
    void OnSureBtn();
    void OnCloseBtn();

private:
    void Step(int32_t by);
    void ShowCount();
};

}  // namespace kindwater
