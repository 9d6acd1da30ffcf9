#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The Blessing window: a watched advert buys a good deed, each with its own daily allowance.
class AdsUI : public UIBase {
public:
    // The deeds: the account's ads key, the day's allowance, the event granted, the limit term.
    struct Deed {
        int32_t key;
        int32_t allowance;
        const char* eventId;
        const char* limitTerm;
    };
    static constexpr Deed Merit{0, 5, "行善积德", "行善积德上限"};
    static constexpr Deed Power{1, 10, "乐于助人", "乐于助人上限"};

    kw::Ref<kw::Button> BgBtn;
    kw::Ref<kw::Button> MeritBtn;
    kw::Ref<kw::Button> PowerBtn;
    kw::Ref<kw::Text> LimitMerit;
    kw::Ref<kw::Text> LimitPower;

    void Awake() override;
    void OnOpen() override;
    kw::Button* BackgroundButton() override { return BgBtn.Get(); }

    void OnBgBtn();
    void OnMeritBtn() { Watch(Merit); }
    void OnPowerBtn() { Watch(Power); }

    // Adverts watched today for the deed.
    static int32_t Count(const Deed& deed);
    // "(left/allowance)".
    static std::string Remainder(const Deed& deed);

private:
    void Watch(const Deed& deed);
    // The reward of a watched advert; it holds even if the window has closed meanwhile.
    static void Reward(const Deed& deed);
};

}  // namespace kindwater
