#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The tester's window: grants an item, a buff, power or merit. It opens with F12, and only in
// a game started with --debug, so a player never meets it.
class DebugUI : public UIBase {
public:
    kw::Ref<kw::Button> BgBtn;
    kw::Ref<kw::Button> AddItem;
    kw::Ref<kw::Button> AddBuff;
    kw::Ref<kw::Button> AddPower;
    kw::Ref<kw::Button> AddMerit;
    kw::Ref<kw::InputField> Input;
    kw::Ref<kw::InputField> Num;

    void Awake() override;
    kw::Button* BackgroundButton() override { return BgBtn.Get(); }

    void OnBgBtn();
    void OnAddItem();
    void OnAddBuff();
    void OnAddPower();
    void OnAddMerit();

    // Makes F12 open the window (and close it again); the game calls it for --debug only.
    static void InstallKey();
    static void RemoveKey();
    static bool KeyInstalled();

    // Num's text as a 32-bit whole number (spaces around it allowed), none otherwise.
    static std::optional<int32_t> ParseNum(const std::string& text);

private:
    std::optional<int32_t> ReadNum() const;
};

}  // namespace kindwater
