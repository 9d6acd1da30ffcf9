// One second of the idle economy: the Battle tick, with and without the save it ends on.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/core/Engine.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"

namespace {

// The real game booted and entered on a private data directory; false when start-up stalls.
bool BootGame() {
    static bool booted = false;
    static bool ok = false;
    if (booted) return ok;
    booted = true;
    ok = kwbench::SetUpQuietGame("tick") && kwbench::EnterPlay([] { kw::Engine::Tick(1.f / 60); });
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
