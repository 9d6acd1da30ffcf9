#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/i18n/Localization.h"
#include "src/GameSetup.h"
#include "src/core/GameBase.h"
#include "src/core/PlayerManager.h"
#include "src/gameplay/Battle.h"
#include "src/save/GameDataManager.h"
#include "tests/support/GameTest.h"

namespace {
using kindwater::GameBase;

class SavedLanguageTest : public kwtest::GameTest {
protected:
    void TearDown() override {
        ::unsetenv("KINDWATER_REGION");
        GameTest::TearDown();
    }
    // A fresh process on the same data directory: the localization starts at its default.
    bool Reboot() {
        kw::Engine::Reset();
        kw::AssetSystem::Reset();
        kw::PlayerPrefs::Unload();
        kw::Localization::Reset();
        kindwater::PlayerManager::ResetInstance();
        kindwater::GameDataManager::ResetInstance();
        return kindwater::SetUpGame({}) && BootToReady();
    }
};

// The first start makes the setting from the device region; from the second start on the
// region has nothing to say: the language the account saved is the one on screen.
TEST_F(SavedLanguageTest, TheSecondStartShowsTheSavedLanguage) {
    ::setenv("KINDWATER_REGION", "JP", 1);
    ASSERT_TRUE(BootToReady());
    GameBase* root = GameBase::Instance();
    ASSERT_TRUE(root && root->Account);
    ASSERT_EQ(root->Account->setting().language(), RpcData::JP);
    kindwater::Battle::Instance()->StartBattle();
    Frames(90);  // the first tick saves
    ASSERT_TRUE(std::filesystem::exists(kindwater::GameDataManager::SaveFilePath("save")));

    ::setenv("KINDWATER_REGION", "US", 1);
    ASSERT_TRUE(Reboot());
    root = GameBase::Instance();
    ASSERT_TRUE(root && root->Account);
    EXPECT_EQ(root->Account->setting().language(), RpcData::JP);
    EXPECT_EQ(kw::Localization::CurrentLanguage(), "ja");
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "读取成功:save"));
}

}  // namespace
