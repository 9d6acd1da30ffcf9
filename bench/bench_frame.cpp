// Frame-loop costs: per-frame calls and routine resumption at scale.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace {

// Times a single engine tick under three loads: 10000 components whose Update does nothing, 10000
// routines that wait for the next frame, and no objects at all. Each benchmark resets the engine
// before it builds its scene, so that what an earlier one left behind does not add to its frames.
class Empty : public kw::Component {
public:
    // Handing this to DoNotOptimize gives the otherwise empty body something the compiler has to
    // keep.
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Host : public kw::Component {};

void BM_Frame_10000EmptyUpdates(benchmark::State& state) {
    kw::Engine::Reset();
    for (int i = 0; i < 10000; ++i) kw::GameObject::Create("o")->AddComponent<Empty>();
    kw::Engine::Tick(1.f / 60);  // Start runs in the first frame
    for (auto _ : state) kw::Engine::Tick(1.f / 60);
    kw::Engine::Reset();
}
BENCHMARK(BM_Frame_10000EmptyUpdates)->Unit(benchmark::kMillisecond);

kw::Routine Forever() {
    // Never finishes, so the number of waiting routines stays the same however many frames run.
    for (;;) co_await kw::NextFrame();
}

void BM_Frame_10000RoutinesOnNextFrame(benchmark::State& state) {
    kw::Engine::Reset();
    auto* host = kw::GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < 10000; ++i) host->StartRoutine(Forever());
    kw::Engine::Tick(1.f / 60);
    for (auto _ : state) kw::Engine::Tick(1.f / 60);
    kw::Engine::Reset();
}
BENCHMARK(BM_Frame_10000RoutinesOnNextFrame)->Unit(benchmark::kMillisecond);

void BM_Frame_Empty(benchmark::State& state) {
    kw::Engine::Reset();
    for (auto _ : state) kw::Engine::Tick(1.f / 60);
}
BENCHMARK(BM_Frame_Empty);

}  // namespace

BENCHMARK_MAIN();
