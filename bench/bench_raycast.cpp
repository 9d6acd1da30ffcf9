// UI raycasts: everything under a point of a screen full of graphics, nearest first.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/UIRenderer.h"

namespace {

// 2 400 raycast targets on a 1080 x 1920 screen: 3 canvases of 20 panels, each panel with a
// frame and 39 slot icons, the way bag and shop windows are built.
void Build() {
    kw::Engine::Reset();
    kw::Screen::SetSize(1080, 1920);
    for (int c = 0; c < 3; ++c) {
        auto* canvasGo = kw::GameObject::Create("Canvas", nullptr, kw::TransformKind::Rect);
        canvasGo->AddComponent<kw::Canvas>()->sortingOrder = c;
        for (int p = 0; p < 20; ++p) {
            auto* panel = kw::GameObject::Create("Panel", canvasGo->transform(), kw::TransformKind::Rect);
            panel->transform()->AsRect()->SetSizeDelta({1000, 1800});
            panel->AddComponent<kw::Image>();
            for (int i = 0; i < 39; ++i) {
                auto* slot = kw::GameObject::Create("Slot", panel->transform(), kw::TransformKind::Rect);
                auto* rt = slot->transform()->AsRect();
                rt->SetSizeDelta({120, 120});
                rt->SetAnchoredPosition({-390.f + 130.f * (i % 7), 700.f - 130.f * (i / 7)});
                slot->AddComponent<kw::Image>();
            }
        }
    }
}

void BM_Raycast_2400Targets(benchmark::State& state) {
    Build();
    std::vector<kw::RaycastResult> hits;
    for (auto _ : state) {
        kw::Raycaster::RaycastAll({540, 1200}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    kw::Engine::Reset();
}
BENCHMARK(BM_Raycast_2400Targets)->Unit(benchmark::kMicrosecond);

// The drawing pass's point query over the same screen, which gathers every graphic first.
void BM_Raycast_DrawingPassQuery2400Targets(benchmark::State& state) {
    Build();
    std::vector<kw::GraphicHit> hits;
    for (auto _ : state) {
        kw::UIRenderer::RaycastAll({540, 1200}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    kw::Engine::Reset();
}
BENCHMARK(BM_Raycast_DrawingPassQuery2400Targets)->Unit(benchmark::kMicrosecond);

// A pointer move as the event system handles it: raycast plus enter and exit bookkeeping.
void BM_Raycast_PointerMoveOver2400Targets(benchmark::State& state) {
    Build();
    kw::EventSystem es;
    kw::PointerSample s;
    s.phase = kw::PointerSample::Phase::Move;
    float x = 100;
    for (auto _ : state) {
        x = x > 1000 ? 100 : x + 7;
        s.position = {x, 1200};
        es.ProcessSample(s);
    }
    kw::Engine::Reset();
}
BENCHMARK(BM_Raycast_PointerMoveOver2400Targets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
