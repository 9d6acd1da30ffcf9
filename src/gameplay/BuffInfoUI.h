#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/gameplay/Buff.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The detail window of one live buff: name, both descriptions and the time left, kept current
// by the tick until the buff runs out.
class BuffInfoUI : public UIBase {
public:
    std::weak_ptr<kindwater::Buff> Buff;
    kw::Ref<kw::Text> Title;
    kw::Ref<kw::Text> Desc;
    kw::Ref<kw::Text> Desc2;
    kw::Ref<kw::Text> TimeLate;
    kw::Ref<kw::Button> BgBtn;

    void Awake() override;
    kw::Button* BackgroundButton() override { return BgBtn.Get(); }
    void OnClose() override;

    void SetUp(const std::shared_ptr<kindwater::Buff>& buff);
    void ShowTime(int32_t seconds);
    bool Shows(const kindwater::Buff& buff) const;
};

}  // namespace kindwater
