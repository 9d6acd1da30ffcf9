#pragma once
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "src/gameplay/MainUI.h"
#include "src/msg/MsgData.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {

// The booted game on a phone-shaped screen, ready to open the main window, with the pop-up
// notices it sends collected once a test listens for them.
class MainUIFixture : public BattleFixture {
protected:
    static inline std::vector<std::string> notices;
    static void Notice(MsgData& data) { notices.push_back(data.msg1); }

    void SetUp() override {
        BattleFixture::SetUp();
        kw::Screen::SetSize(1080, 1920);
        notices.clear();
    }
    void TearDown() override {
        if (MsgManager* bus = MsgManager::Instance())
            bus->RemoveObserver(MsgDefine::INFO_SEND_POPINFO, MsgHandler(&Notice));
        BattleFixture::TearDown();
    }

    // Boots, fills the account through setUp, then opens the window as entering the game does.
    template <class F>
    MainUI* Open(F setUp) {
        Battle* battle = Boot();
        if (!battle) return nullptr;
        setUp(*GameBase::Instance()->Account);
        battle->UpdateLevel();
        MainUI* ui = UIManager::OpenUI<MainUI>();
        Frames(2);
        return ui;
    }
};

}  // namespace kindwater::test
