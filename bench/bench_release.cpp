// The busiest frames the game has: a chest roll of 399 icons flying into the bag while a
// stack of 399 is released onto the map, each landing raising its merit tip. One iteration
// is one whole frame of the real game (updates, tweens, layout, the draw list and the
// software renderer's offscreen draw at 540 × 960).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/UIRenderer.h"
#include "src/config/ConfigManager.h"
#include "src/config/EventCfg.h"
#include "src/config/ItemCfg.h"
#include "src/config/MapCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/ChestOpen.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"

namespace {

constexpr int kStack = 399;
constexpr float kFrame = 1.f / 60;

struct Game {
    std::unique_ptr<kw::Backend> backend;
    kindwater::MainUI* ui = nullptr;
    std::string eventId;
    uint32_t seed = 0;  // makes the roll's stack exactly kStack
};

void Frame(Game& g) {
    g.backend->PumpEvents();
    kw::Engine::Tick(kFrame);
}

// The real game booted on a private data directory, past the tutorial, its main window open.
Game* Boot() {
    static bool booted = false;
    static Game game;
    if (booted) return game.ui ? &game : nullptr;
    booted = true;
    if (!kwbench::SetUpQuietGame("release")) return nullptr;
    game.backend = kw::SdlBackend::Create({.headless = true});
    if (!game.backend) return nullptr;
    game.backend->SetDrawListSource(&kw::UIRenderer::BuildDrawList);
    game.backend->AttachToEngine();
    if (!kwbench::EnterPlay([] { Frame(game); })) return nullptr;
    game.ui = kindwater::UIManager::GetUI<kindwater::MainUI>();
    if (!game.ui) return nullptr;
    // The map view, on the first map: the release lands there.
    game.ui->ChangeMap(kindwater::ConfigManager::GetConfigList<kindwater::MapCfg>().front()->ID);
    if (!game.ui->MapView()) game.ui->OnMapBtn();
    for (int i = 0; i < 10; ++i) Frame(game);

    // A drop event of the real table, and a seed whose roll gives a full stack.
    for (const auto* e : kindwater::ConfigManager::GetConfigList<kindwater::EventCfg>()) {
        if (e->Type == RpcData::ItemType_drop && !e->Items.empty()) {
            game.eventId = e->ID;
            for (uint32_t seed = 1; seed < 100000 && !game.seed; ++seed) {
                kw::Random::InitState(static_cast<int32_t>(seed));
                kindwater::MathG::Random(e->Items);
                if (kw::Random::Range(200, 400) == kStack) game.seed = seed;
            }
            break;
        }
    }
    if (game.eventId.empty() || !game.seed) game.ui = nullptr;
    return game.ui ? &game : nullptr;
}

// Starts the roll into an emptied bag (unless releaseOnly) and the release of a full stack
// onto the map, each landing raising its merit tip and its splash.
void StartBoth(Game& g, bool releaseOnly = false) {
    auto& account = *kindwater::GameBase::Instance()->Account;
    account.clear_items();
    g.ui->FreshBag();
    kw::Random::InitState(static_cast<int32_t>(g.seed));
    if (!releaseOnly) g.ui->GetChests().AddEvent(g.eventId, 1 << 30);

    RpcData::Item released;
    released.set_id(kindwater::ConfigManager::GetConfigList<kindwater::ItemCfg>().front()->ID);
    released.set_num(1);  // still held: the release leaves the account alone
    const kw::Vec3 onMap = g.ui->View().MapGrid ? g.ui->View().MapGrid->transform()->position() : kw::Vec3{};
    g.ui->GetBag().DropItem(onMap, released, kStack);
}

// Every frame of the runs, timed; with releaseOnly, the release alone (its merit tips and
// splashes), as the effects' own figure.
void MeasureFrames(benchmark::State& state, bool releaseOnly) {
    Game* g = Boot();
    if (!g) return state.SkipWithError("the game did not reach its main window");
    // Both runs are over within ten seconds (80 bursts of five icons, a tenth of a second
    // apart, and each icon's flight); every frame of them is measured, then they start again.
    constexpr int kFramesPerRun = 600;
    std::vector<double> ms, unsaved;  // every frame; the frames without the once-a-second save
    ms.reserve(1 << 16);
    unsaved.reserve(1 << 16);
    int frame = kFramesPerRun;
    int64_t landedInBag = 0;
    const auto& account = *kindwater::GameBase::Instance()->Account;
    for (auto _ : state) {
        if (frame == kFramesPerRun) {
            state.PauseTiming();
            for (const auto& item : kindwater::GameBase::Instance()->Account->items())
                landedInBag = std::max<int64_t>(landedInBag, item.num());
            StartBoth(*g, releaseOnly);
            frame = 0;
            state.ResumeTiming();
        }
        const int64_t savedAt = account.savetime();
        const auto t0 = std::chrono::steady_clock::now();
        Frame(*g);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        // A save stamps the account: the frame waited on the disk's sync as well.
        if (account.savetime() == savedAt) unsaved.push_back(ms.back());
        ++frame;
    }
    std::sort(ms.begin(), ms.end());
    std::sort(unsaved.begin(), unsaved.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
        state.counters["max_ms"] = ms.back();
    }
    if (!unsaved.empty()) {
        // The disk's share of the tail: the same figures over the frames that did not save.
        state.counters["p99_unsaved_ms"] = unsaved[unsaved.size() * 99 / 100];
        state.counters["max_unsaved_ms"] = unsaved.back();
        state.counters["saves"] = static_cast<double>(ms.size() - unsaved.size());
    }
    if (!releaseOnly) state.counters["stack"] = static_cast<double>(landedInBag);
}

void BM_Frame_Roll399AndRelease399(benchmark::State& state) { MeasureFrames(state, false); }
BENCHMARK(BM_Frame_Roll399AndRelease399)->Unit(benchmark::kMillisecond)->Iterations(1800);

void BM_Frame_Release399WithSplashes(benchmark::State& state) { MeasureFrames(state, true); }
BENCHMARK(BM_Frame_Release399WithSplashes)->Unit(benchmark::kMillisecond)->Iterations(1800);

// The same frames without the draw: what the game's own update costs.
void BM_Frame_Roll399AndRelease399_UpdateOnly(benchmark::State& state) {
    Game* g = Boot();
    if (!g) return state.SkipWithError("the game did not reach its main window");
    g->backend->SetDrawOnlyForScreenshots(true, &kw::UIRenderer::PrepareCanvases);
    constexpr int kFramesPerRun = 600;
    int frame = kFramesPerRun;
    for (auto _ : state) {
        if (frame == kFramesPerRun) {
            state.PauseTiming();
            StartBoth(*g);
            frame = 0;
            state.ResumeTiming();
        }
        Frame(*g);
        ++frame;
    }
    g->backend->SetDrawOnlyForScreenshots(false);
}
BENCHMARK(BM_Frame_Roll399AndRelease399_UpdateOnly)->Unit(benchmark::kMillisecond)->Iterations(1800);

// The same screen with nothing flying, for comparison.
void BM_Frame_MainWindowIdle(benchmark::State& state) {
    Game* g = Boot();
    if (!g) return state.SkipWithError("the game did not reach its main window");
    for (int i = 0; i < 900; ++i) Frame(*g);  // let the last runs land
    for (auto _ : state) Frame(*g);
}
BENCHMARK(BM_Frame_MainWindowIdle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
