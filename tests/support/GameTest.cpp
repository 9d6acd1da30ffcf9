/*
 * Sets the game up on top of the engine reset: the old PlayerManager goes first, and BootToReady
 * then loads the scene and steps frames until start-up ends.
 */
#include "tests/support/GameTest.h"

#include "engine/core/SceneManager.h"
#include "src/GameSetup.h"
#include "src/core/PlayerManager.h"

namespace kwtest {

void GameTest::SetUp() {
    EngineTest::SetUp();
    kindwater::PlayerManager::ResetInstance();
    ASSERT_TRUE(kindwater::SetUpGame({}));
}

void GameTest::TearDown() { EngineTest::TearDown(); }

bool GameTest::BootToReady(int maxFrames) {
    return kw::SceneManager::LoadScene("Start") && kindwater::RunUntilReady([this] { Frames(1); }, maxFrames);
}

}  // namespace kwtest
