// One second of the idle economy: the Battle tick, with and without the save it ends on.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "src/GameSetup.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"

namespace {

// The real game booted and entered on a private data directory; false when start-up stalls.
bool BootGame() {
    static bool booted = false;
    static bool ok = false;
    if (booted) return ok;
    booted = true;
    kw::Log::SetLevel(kw::LogLevel::Error);
    kw::AudioMixer::ForceDummy(true);
    char dir[] = "/tmp/kindwater-bench-tick-XXXXXX";
    if (!mkdtemp(dir)) return false;
    kw::Application::SetDataDirOverride(dir);
    if (!kindwater::SetUpGame({}) || !kw::SceneManager::LoadScene("Start")) return false;
    for (int i = 0; i < 600; ++i) {
        kw::Engine::Tick(1.f / 60);
        auto* root = kindwater::GameBase::Instance();
        if (root && root->IsReady()) break;
    }
    auto* battle = kindwater::Battle::Instance();
    if (!battle) return false;
    battle->StartBattle();
    for (int i = 0; i < 120; ++i) kw::Engine::Tick(1.f / 60);
    ok = battle->Started();
    return ok;
}

void BM_Tick_NoSave(benchmark::State& state) {
    if (!BootGame()) return state.SkipWithError("the game did not start");
    auto* root = kindwater::GameBase::Instance();
    auto login = root->LoginHolder;
    root->LoginHolder = nullptr;
    for (auto _ : state) kindwater::Battle::Instance()->Tick();
    root->LoginHolder = login;
}
BENCHMARK(BM_Tick_NoSave)->Unit(benchmark::kMicrosecond);

void BM_Tick_WithSave(benchmark::State& state) {
    if (!BootGame()) return state.SkipWithError("the game did not start");
    for (auto _ : state) kindwater::Battle::Instance()->Tick();
}
BENCHMARK(BM_Tick_WithSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
