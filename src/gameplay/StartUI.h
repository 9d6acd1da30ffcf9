#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The start screen: one button that enters the game. It stays open under the main window.
class StartUI : public UIBase {
public:
    kw::Ref<kw::Button> Start;

    void Awake() override;

    // Starts the idle economy.
    void EnterGame();
    void OnStartPressed();

private:
    int m_listener = 0;
};

}  // namespace kindwater
