// The game's resident set at three moments of a real run, drawn by the software renderer at
// 540 × 960: the start screen, the first drawn frame of the main screen, and after an hour of
// fast autoplay (frames back to back, drawing only the last). Reported as counters, in MiB.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "bench/BenchGame.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/UIRenderer.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Autoplay.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"

namespace {

constexpr float kFrame = 1.f / 60;

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_Memory_ResidentSet(benchmark::State& state) {
    for (auto _ : state) {
        if (!kwbench::SetUpQuietGame("memory")) return state.SkipWithError("the game did not set up");
        std::unique_ptr<kw::Backend> backend = kw::SdlBackend::Create({.headless = true});
        if (!backend) return state.SkipWithError("no offscreen backend");
        backend->SetDrawListSource(&kw::UIRenderer::BuildDrawList);
        backend->AttachToEngine();
        auto frame = [&] {
            backend->PumpEvents();
            kw::Engine::Tick(kFrame);
        };
        for (int i = 0; i < 600; ++i) {
            frame();
            if (auto* root = kindwater::GameBase::Instance(); root && root->IsReady()) break;
        }
        for (int i = 0; i < 30; ++i) frame();
        state.counters["start_screen_MiB"] = ResidentMiB();

        kindwater::Autoplay::Install();
        bool main = false;
        for (int i = 0; i < 3600 && !main; ++i) {
            frame();
            main = kindwater::UIManager::GetUI<kindwater::MainUI>() != nullptr;
        }
        if (!main) return state.SkipWithError("autoplay did not reach the main screen");
        state.counters["main_screen_MiB"] = ResidentMiB();

        backend->SetDrawOnlyForScreenshots(true, &kw::UIRenderer::PrepareCanvases);
        const double until = kw::Time::time() + 3600;
        while (kw::Time::time() < until) frame();
        backend->SetDrawOnlyForScreenshots(false);
        frame();
        state.counters["after_hour_MiB"] = ResidentMiB();
    }
}
BENCHMARK(BM_Memory_ResidentSet)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
