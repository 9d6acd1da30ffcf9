// Tween stepping at scale: 64 000 float-field tweens in one frame, plus the slower kinds
// (transform moves, getter/setter bindings) for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

// Counts heap allocations, to show that a warm pool starts and ends tweens without any.
// Kept out of line: inlined, GCC takes the malloc/free pair for a mismatched new/delete.
static size_t g_allocations = 0;

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kFieldsPerHost = 64;

class Bank : public kw::Component {
public:
    float values[kFieldsPerHost] = {};
};

class Dial : public kw::Component {
public:
    float value = 0;
};

// Long enough that no tween finishes while the benchmark runs.
constexpr float kLong = 1e6f;
constexpr float kDt = 1.f / 60;

std::vector<Bank*> MakeBanks(int tweens) {
    std::vector<Bank*> banks;
    for (int i = 0; i < tweens / kFieldsPerHost; ++i)
        banks.push_back(kw::GameObject::Create("bank")->AddComponent<Bank>());
    return banks;
}

void BM_Tween_FloatFields(benchmark::State& state) {
    kw::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    const auto ease = static_cast<kw::Ease>(state.range(1));
    for (Bank* b : MakeBanks(count))
        for (float& v : b->values) kw::TweenSystem::ToField(b, &v, 1.f, kLong).SetEase(ease);
    kw::TweenSystem::Update(kDt, kDt);  // the first step reads every start value
    for (auto _ : state) kw::TweenSystem::Update(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(std::string(kw::Easing::Name(ease)));
    kw::Engine::Reset();
}
// Every curve, each within the same budget.
void EveryEase(benchmark::internal::Benchmark* b) {
    for (int e = 0; e < static_cast<int>(kw::Ease::Count); ++e) b->Args({64000, e});
}
BENCHMARK(BM_Tween_FloatFields)->Apply(EveryEase)->Unit(benchmark::kMillisecond);

// The floor a linear tween is held to: the same fields stepped by a bare loop over columns
// (advance, interpolate, store through the field pointer), with no tween bookkeeping at all.
void BM_Tween_BareColumnsLinear(benchmark::State& state) {
    kw::Engine::Reset();
    const int count = 64000;
    const auto banks = MakeBanks(count);
    std::vector<float> elapsed(count, 0), inv(count, 1 / kLong), from(count, 0), to(count, 1), value(count);
    std::vector<float*> field;
    for (Bank* b : banks)
        for (float& v : b->values) field.push_back(&v);
    for (auto _ : state) {
        float* __restrict e = elapsed.data();
        const float* __restrict iv = inv.data();
        const float* __restrict f = from.data();
        const float* __restrict t = to.data();
        float* __restrict out = value.data();
        for (int i = 0; i < count; ++i) {
            e[i] += kDt;
            out[i] = f[i] + (t[i] - f[i]) * (e[i] * iv[i]);
        }
        for (int i = 0; i < count; ++i) *field[i] = out[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    kw::Engine::Reset();
}
BENCHMARK(BM_Tween_BareColumnsLinear)->Unit(benchmark::kMillisecond);

// One tween per object: every step checks its own target.
void BM_Tween_FloatFieldsOnePerObject(benchmark::State& state) {
    kw::Engine::Reset();
    for (int i = 0; i < 64000; ++i) {
        auto* d = kw::GameObject::Create("dial")->AddComponent<Dial>();
        kw::TweenSystem::ToField(d, &d->value, 1.f, kLong).SetEase(kw::Ease::OutQuad);
    }
    kw::TweenSystem::Update(kDt, kDt);
    for (auto _ : state) kw::TweenSystem::Update(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * 64000);
    kw::Engine::Reset();
}
BENCHMARK(BM_Tween_FloatFieldsOnePerObject)->Unit(benchmark::kMillisecond);

// Mixed curves defeat branch prediction on the curve switch.
void BM_Tween_FloatFieldsMixedEases(benchmark::State& state) {
    kw::Engine::Reset();
    int i = 0;
    for (Bank* b : MakeBanks(64000))
        for (float& v : b->values)
            kw::TweenSystem::ToField(b, &v, 1.f, kLong).SetEase(static_cast<kw::Ease>(i++ % static_cast<int>(kw::Ease::Count)));
    kw::TweenSystem::Update(kDt, kDt);
    for (auto _ : state) kw::TweenSystem::Update(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * 64000);
    kw::Engine::Reset();
}
BENCHMARK(BM_Tween_FloatFieldsMixedEases)->Unit(benchmark::kMillisecond);

// Through the engine frame, as the game runs it.
void BM_Tween_FloatFieldsInEngineTick(benchmark::State& state) {
    kw::Engine::Reset();
    for (Bank* b : MakeBanks(64000))
        for (float& v : b->values) kw::TweenSystem::ToField(b, &v, 1.f, kLong).SetEase(kw::Ease::OutQuad);
    kw::Engine::Tick(kDt);
    for (auto _ : state) kw::Engine::Tick(kDt);
    kw::Engine::Reset();
}
BENCHMARK(BM_Tween_FloatFieldsInEngineTick)->Unit(benchmark::kMillisecond);

void BM_Tween_TransformMoves(benchmark::State& state) {
    kw::Engine::Reset();
    for (int i = 0; i < 10000; ++i)
        kw::DOLocalMove(kw::GameObject::Create("icon")->transform(), {100, 50, 0}, kLong).SetEase(kw::Ease::OutExpo);
    kw::TweenSystem::Update(kDt, kDt);
    for (auto _ : state) kw::TweenSystem::Update(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * 10000);
    kw::Engine::Reset();
}
BENCHMARK(BM_Tween_TransformMoves)->Unit(benchmark::kMillisecond);

void BM_Tween_GetterSetterBindings(benchmark::State& state) {
    kw::Engine::Reset();
    for (Bank* b : MakeBanks(10048))
        for (float& v : b->values)
            kw::TweenSystem::To(b, [&v] { return v; }, [&v](float x) { v = x; }, 1.f, kLong);
    kw::TweenSystem::Update(kDt, kDt);
    for (auto _ : state) kw::TweenSystem::Update(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * 10048);
    kw::Engine::Reset();
}
BENCHMARK(BM_Tween_GetterSetterBindings)->Unit(benchmark::kMillisecond);

// A steady state: 64 000 running, about 1 000 of them ending each frame and starting again.
struct Restart {
    Bank* bank;
    float* field;
    void operator()() const;
};
void Restart::operator()() const { kw::TweenSystem::ToField(bank, field, 1.f - *field, 64 * kDt).OnComplete(*this); }

void BM_Tween_FloatFieldsWithTurnover(benchmark::State& state) {
    kw::Engine::Reset();
    int i = 0;
    for (Bank* b : MakeBanks(64000))
        for (float& v : b->values)
            kw::TweenSystem::ToField(b, &v, 1.f, (1 + i++ % 64) * kDt).OnComplete(Restart{b, &v});
    kw::TweenSystem::Update(kDt, kDt);
    for (auto _ : state) kw::TweenSystem::Update(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * 64000);
    kw::Engine::Reset();
}
BENCHMARK(BM_Tween_FloatFieldsWithTurnover)->Unit(benchmark::kMillisecond);

// Starting and finishing: a warm pool recycles its records instead of allocating.
void BM_Tween_StartAndFinish1024(benchmark::State& state) {
    kw::Engine::Reset();
    auto banks = MakeBanks(1024);
    auto round = [&] {
        for (Bank* b : banks)
            for (float& v : b->values) kw::TweenSystem::ToField(b, &v, 1.f, 0.f).OnComplete([&v] { v = 0; });
        kw::TweenSystem::Update(kDt, kDt);
    };
    round();  // grows the pool
    const size_t before = g_allocations;
    for (auto _ : state) round();
    state.counters["allocs_per_tween"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations() * 1024);
    state.SetItemsProcessed(state.iterations() * 1024);
    kw::Engine::Reset();
}
BENCHMARK(BM_Tween_StartAndFinish1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
