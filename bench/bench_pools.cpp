// A flying icon taken from its pool and given back, against making it from its template and
// destroying it each time; and one notice delivered on the bus to ten observers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/Registry.h"
#include "src/GameTypes.h"
#include "src/msg/MsgManager.h"
#include "src/res/ResourceManager.h"
#include "src/res/SceneObjectPool.h"

namespace {
namespace fs = std::filesystem;
using kindwater::ResourceManager;

constexpr const char* kPath = "Bench/FlyItem";

struct BenchData {
    std::string dir;
    BenchData() {
        dir = (fs::temp_directory_path() / ("kindwater-bench-pools-" + std::to_string(::getpid()))).string();
        fs::create_directories(dir + "/assets/Bench");
        // An icon with a frame, a picture and a count, as the bag's flying items have.
        std::ofstream(dir + "/assets/Bench/FlyItem.json")
            << R"({"name": "FlyItem", "rect": true, "children": [{"name": "Frame", "rect": true},
                  {"name": "Icon", "rect": true}, {"name": "Count", "rect": true}]})";
        kw::Application::SetDataPath(dir);
        kw::RegisterCoreTypes(kw::Registry::Instance());
        kindwater::RegisterGameTypes(kw::Registry::Instance());
        kw::Log::SetLevel(kw::LogLevel::Warning);
        ResourceManager::SetLoadAbOverride(false);
    }
    // The engine's caches may be gone by now; only the files are ours to remove.
    ~BenchData() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void Setup() {
    static BenchData data;
    kw::Engine::Reset();
}

void BM_FlyItemFromPool(benchmark::State& state) {
    Setup();
    kindwater::SceneObjectPool pool("FlyItem", nullptr, 80);
    pool.Recycle(pool.Spawn(kPath));
    for (auto _ : state) {
        kw::GameObject* go = pool.Spawn(kPath);
        benchmark::DoNotOptimize(go);
        pool.Recycle(go);
    }
}
BENCHMARK(BM_FlyItemFromPool);

void BM_FlyItemMadeAndDestroyed(benchmark::State& state) {
    Setup();
    ResourceManager::LoadPrefabSync<kw::GameObject>(kPath);
    for (auto _ : state) {
        kw::GameObject* go = ResourceManager::AllocObjectSync(kPath);
        benchmark::DoNotOptimize(go);
        kw::GameObject::DestroyImmediate(go);
    }
}
BENCHMARK(BM_FlyItemMadeAndDestroyed);

struct Observer {
    int seen = 0;
    void On(kindwater::MsgData& d) { seen += static_cast<int>(d.msg1.size()); }
};

void BM_NoticeToTenObservers(benchmark::State& state) {
    kindwater::MsgManager::ResetInstance();
    auto* bus = kindwater::MsgManager::Instance();
    Observer observers[10];
    for (auto& o : observers) bus->AddObserver("INFO_SEND_POPINFO", kindwater::MsgHandler(&o, &Observer::On));
    for (auto _ : state) bus->SendMessage("INFO_SEND_POPINFO", "NoPower", kindwater::eInfoType::normal);
    benchmark::DoNotOptimize(observers[9].seen);
}
BENCHMARK(BM_NoticeToTenObservers);

}  // namespace

BENCHMARK_MAIN();
