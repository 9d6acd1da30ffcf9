#pragma once
// The real game as the benchmarks run it: quiet, on a private data directory, started at the
// start screen and then into play past the tutorial.
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "src/GameSetup.h"
#include "src/gameplay/Battle.h"

namespace kwbench {

// Sets the game up and loads its first scene; false when either fails.
inline bool SetUpQuietGame(const std::string& tag) {
    kw::Log::SetLevel(kw::LogLevel::Error);
    kw::AudioMixer::ForceDummy(true);
    std::string dir = "/tmp/kindwater-bench-" + tag + "-XXXXXX";
    if (!mkdtemp(dir.data())) return false;
    kw::Application::SetDataDirOverride(dir);
    return kindwater::SetUpGame({}) && kw::SceneManager::LoadScene("Start");
}

// Runs frames until start-up is done, then enters play as a player past the tutorial would.
// frame runs one frame of the game. Null when the game did not get that far.
inline kindwater::Battle* EnterPlay(const std::function<void()>& frame) {
    if (!kindwater::RunUntilReady(frame) || !kindwater::StartWhenReady(/*pastTutorial=*/true)) return nullptr;
    auto* battle = kindwater::Battle::Instance();
    for (int i = 0; i < 120; ++i) frame();
    return battle && battle->Started() ? battle : nullptr;
}

}  // namespace kwbench
