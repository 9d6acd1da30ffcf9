#include "tests/support/GameTest.h"

#include "engine/core/SceneManager.h"
#include "src/GameSetup.h"
#include "src/core/GameBase.h"
#include "src/core/PlayerManager.h"

namespace kwtest {

void GameTest::SetUp() {
    EngineTest::SetUp();
    kindwater::PlayerManager::ResetInstance();
    ASSERT_TRUE(kindwater::SetUpGame({}));
}

void GameTest::TearDown() { EngineTest::TearDown(); }

bool GameTest::BootToReady(int maxFrames) {
    if (!kw::SceneManager::LoadScene("Start")) return false;
    for (int i = 0; i < maxFrames; ++i) {
        Frames(1);
        auto* root = kindwater::GameBase::Instance();
        if (root && root->IsReady()) return true;
    }
    return false;
}

}  // namespace kwtest
