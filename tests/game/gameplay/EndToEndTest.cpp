#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/ui/UIRenderer.h"
#include "src/GameSetup.h"
#include "src/core/GameBase.h"
#include "src/core/PlayerManager.h"
#include "src/gameplay/Autoplay.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/MainUI.h"
#include "src/save/AccountDataExtend.h"
#include "src/ui/framework/UIManager.h"
#include "tests/support/GameTest.h"

namespace {

using kindwater::Battle;
using kindwater::GameBase;

struct Snapshot {
    int64_t power = 0;
    int64_t merits = 0;
    std::map<std::string, int32_t> bag;
    std::map<std::string, int32_t> buffs;
};

Snapshot Take(const RpcData::Account& a) {
    Snapshot s;
    if (auto it = a.resources().find(Battle::ResType_power); it != a.resources().end()) s.power = it->second;
    if (auto it = a.resources().find(Battle::ResType_merits); it != a.resources().end()) s.merits = it->second;
    for (const auto& item : a.items()) s.bag[item.id()] += item.num();
    for (const auto& [id, time] : a.buffs()) s.buffs[id] = time;
    return s;
}

void ExpectSame(const Snapshot& want, const Snapshot& got, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(want.power, got.power);
    EXPECT_EQ(want.merits, got.merits);
    EXPECT_EQ(want.bag, got.bag);
    EXPECT_EQ(want.buffs, got.buffs);
}

class EndToEndTest : public kwtest::GameTest {};

// Ten minutes of play through the pointer, then a fresh boot on the same data: what the player
// earned must be what the save gives back.
TEST_F(EndToEndTest, TenMinutesOfAutoplaySurviveARestart) {
    kw::Screen::SetSize(1080, 1920);
    ASSERT_TRUE(BootToReady());
    // Nothing draws here; lay the canvases out each frame as the backend's draw would, so that
    // the tutorial's overlay sits where a player would see it.
    kw::Engine::AddHook(kw::Engine::Phase::Draw, [](float) { kw::UIRenderer::PrepareCanvases(); });
    kindwater::Autoplay::Install();
    Frames(10 * 60 * 60);

    GameBase* root = GameBase::Instance();
    ASSERT_TRUE(root && root->Account);
    Battle* battle = Battle::Instance();
    ASSERT_TRUE(battle && battle->Started()) << "autoplay never pressed start";
    ASSERT_NE(kindwater::UIManager::GetUI<kindwater::MainUI>(), nullptr);
    // The account as the game saves it: creatures the pointer holds mid-drag are still the player's.
    const Snapshot live = Take(*root->AccountToSave());
    const std::string title = battle->CurrentMerit ? battle->CurrentMerit->Name : Battle::BaseTitle;
    std::printf("after 10 min: merits %lld, power %lld, title %s, %zu bag stacks, %zu buffs\n",
                static_cast<long long>(live.merits), static_cast<long long>(live.power), title.c_str(),
                live.bag.size(), live.buffs.size());
    // The player got somewhere: chests bought, stacks released for merits.
    EXPECT_GT(live.merits, 0);

    kindwater::ShutDownGame(false);
    auto saved = kindwater::AccountDataExtend::Load("save");
    ASSERT_TRUE(saved);
    ExpectSame(live, Take(*saved), "decoded save");

    kw::Engine::Reset();
    kw::AssetSystem::Reset();
    kw::PlayerPrefs::Unload();
    kindwater::PlayerManager::ResetInstance();
    ASSERT_TRUE(kindwater::SetUpGame({}));
    ASSERT_TRUE(BootToReady());
    root = GameBase::Instance();
    ASSERT_TRUE(root && root->Account);
    ExpectSame(live, Take(*root->Account), "second boot");
}

}  // namespace
