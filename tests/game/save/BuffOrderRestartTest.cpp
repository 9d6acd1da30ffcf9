#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "src/GameSetup.h"
#include "src/core/PlayerManager.h"
#include "src/gameplay/BuffSystem.h"
#include "src/gameplay/MainUI.h"
#include "src/save/AccountCodec.h"
#include "src/save/GameDataManager.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

// Two buffs on every release whose product depends on their order: -30 % then +50 % turns a
// merit of 7 into 8, the other way round into 7. "quick" sorts before "slow", so id order is
// the wrong one.
constexpr const char* kBuffs =
    "slow|B.S|B.S.D|B.S.D2|0|600||-30\n"
    "quick|B.Q|B.Q.D|B.Q.D2|0|600||50\n";

class BuffOrderRestartTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UseTables({{"BuffCfg", kBuffs}});
    }
    // Boots and opens the main window on the account as start-up left it.
    Battle* Enter() {
        Battle* battle = Boot();
        if (!battle) return nullptr;
        GameBase::Instance()->Account->set_first(false);
        battle->UpdateLevel();
        battle->init = true;
        battle->cacheTime = 0;
        return UIManager::OpenUI<MainUI>() ? battle : nullptr;
    }
    static int32_t ReleaseOfSeven(const Battle& battle) { return BuffSystem::ApplyBuffs(7, "frog", "lake", battle.Buffs); }
};

TEST_F(BuffOrderRestartTest, BuffsCompoundInTheOrderTheyWereGainedAfterARestart) {
    Battle* battle = Enter();
    ASSERT_NE(battle, nullptr);
    MainUI* main = UIManager::GetUI<MainUI>();
    ASSERT_TRUE(main->AddBuff("slow"));
    ASSERT_TRUE(main->AddBuff("quick"));
    ASSERT_EQ(ReleaseOfSeven(*battle), 8);
    Frames(1, 1.0f);  // the tick saves

    GameDataManager::Bytes bytes;
    ASSERT_EQ(GameDataManager::Instance()->LoadFile(GameDataManager::SaveFilePath("save"), bytes),
              GameDataManager::FileState::Decoded);
    EXPECT_EQ(AccountCodec::Decode(bytes).buffOrder, (std::vector<std::string>{"slow", "quick"}))
        << "the save lists the buffs in the order they were gained";

    kw::Engine::Reset();
    kw::AssetSystem::Reset();
    kw::PlayerPrefs::Unload();
    PlayerManager::ResetInstance();
    GameDataManager::ResetInstance();
    ASSERT_TRUE(SetUpGame({}));
    UseTables({{"BuffCfg", kBuffs}});
    battle = Enter();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->Buffs.size(), 2u);
    EXPECT_EQ(battle->Buffs[0]->Id, "slow");
    EXPECT_EQ(battle->Buffs[1]->Id, "quick");
    EXPECT_EQ(ReleaseOfSeven(*battle), 8) << "the same release earns the same after a restart";
}

}  // namespace
}  // namespace kindwater::test
