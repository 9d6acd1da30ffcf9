#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextService.h"
#include "engine/ui/UIRenderer.h"
#include "src/gameplay/ChestOpen.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

// The chest view after a few rolls, with icons still in the air, drawn offscreen.
class ChestScreenshotTest : public BattleFixture {
protected:
    void TearDown() override {
        backend.reset();
        kw::TextService::Install(nullptr);
        kw::PointerInput::Clear();
        MainUI::Extend = {};
        BattleFixture::TearDown();
    }
    bool Drew(const std::string& text) const {
        const auto& texts = backend->lastDrawList().texts;
        return std::any_of(texts.begin(), texts.end(),
                           [&](const kw::DrawText& t) { return t.text.find(text) != std::string::npos; });
    }
    std::unique_ptr<kw::SdlBackend> backend;
};

TEST_F(ChestScreenshotTest, ChestViewAfterRolls) {
    backend = kw::SdlBackend::Create({.headless = true});
    if (!backend) GTEST_SKIP() << "no offscreen SDL video here";
    backend->SetDrawListSource(&kw::UIRenderer::BuildDrawList);
    backend->AttachToEngine();
    MainUI::Extend = {};
    UseTitles("凡人|Title.Mortal|Title.Mortal.Desc|0|5|10000|1\n");
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    RpcData::Account& account = *GameBase::Instance()->Account;
    account.set_first(false);
    RpcData::Item* item = account.add_items();
    item->set_id("loach");
    item->set_num(3);
    (*account.mutable_resources())[Battle::ResType_power] = 6000;
    battle->UpdateLevel();
    MainUI* ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    Frames(2);
    ui->OnChestBtn();

    ChestOpen::AddEvent(*ui, "静坐", 0);
    ChestOpen::AddEvent(*ui, "收摊", 0);
    ChestOpen::AddEvent(*ui, "钓鱼", 1000);
    Frames(90);
    ChestOpen::AddEvent(*ui, "小朋友", 600);
    backend->PumpEvents();
    Frames(20);  // the second stack is still flying out of the chest
    ASSERT_TRUE(ui->ChestView());

    const std::string path = std::string(KINDWATER_BINARY_DIR) + "/test-data/shots/ChestView.png";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    backend->RequestScreenshot(path);
    backend->PumpEvents();
    Frames(1);
    EXPECT_TRUE(backend->lastScreenshotOk());
    EXPECT_TRUE(Drew(kw::Localization::Translate("Event.Child")));
    EXPECT_TRUE(Drew(kw::Localization::Translate("Event.Stillness")));
    EXPECT_TRUE(ui->Busy());
}

}  // namespace
}  // namespace kindwater::test
