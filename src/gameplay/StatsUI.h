#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The player's statistics: releases (all, by creature kind, by place), merit earned and lost,
// markets visited, adverts watched, time played, the best title and the first day of play.
class StatsUI : public UIBase {
public:
    kw::Ref<kw::Text> Summary;
    kw::Ref<kw::Text> Species;
    kw::Ref<kw::Text> Places;
    kw::Ref<kw::Button> CloseBtn;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    kw::Button* BackgroundButton() override { return CloseBtn.Get(); }

    // Writes every line again from the live account.
    void Show();

private:
    int m_languageListener = 0;
};

}  // namespace kindwater
