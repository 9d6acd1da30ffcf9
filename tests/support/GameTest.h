#pragma once
#include "tests/support/EngineTest.h"

namespace kwtest {

// The real game booted headless: every type registered, the scene loader installed, the
// shipped assets, a private data directory and a seeded generator.
class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads the first scene and runs frames until start-up has finished (false on time-out).
    bool BootToReady(int maxFrames = 600);
};

}  // namespace kwtest
