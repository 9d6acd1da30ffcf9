// A synchronous template load from its bundle against the same load from the built-in folder.
// Cold: the asset (and in bundle mode its bundle) is unloaded after every load, so each
// iteration reads the file and builds the prototype. Warm: the asset is already loaded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetSystem.h"
#include "app/tool/BundleBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/Registry.h"
#include "src/res/ResConst.h"
#include "src/res/ResourceManager.h"

namespace {
namespace fs = std::filesystem;
using kindwater::ResourceManager;

// Writes a template document to a temporary directory, packs it into a bundle as well, and times
// the same synchronous load from either source, cold and warm. Both sources hold the same
// document, so their figures can be compared. The files are made once per process, by Data; each
// benchmark then starts with UseBundles, which clears what is loaded and chooses the source.
constexpr const char* kPath = "Bench/Panel";

// A window-sized template: 60 rect objects, two levels deep.
std::string PanelDocument() {
    // 20 rows of 2 cells each give 20 + 40 = 60 objects below the root.
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 20; ++i) {
        nlohmann::json cells = nlohmann::json::array();
        for (int j = 0; j < 2; ++j)
            cells.push_back({{"name", "Cell" + std::to_string(j)},
                             {"transform", {{"anchoredPosition", {j * 50, 0}}, {"sizeDelta", {48, 48}}}}});
        // The JSON library turns a braced list into an object when each element is a pair starting
        // with a string. {0, -i * 50} starts with a number, so it stays an array.
        rows.push_back({{"name", "Row" + std::to_string(i)},
                        {"transform", {{"anchoredPosition", {0, -i * 50}}, {"sizeDelta", {100, 48}}}},
                        {"children", cells}});
    }
    return nlohmann::json{{"name", "Panel"}, {"rect", true}, {"children", rows}}.dump(1);
}

struct BenchData {
    std::string dir;
    BenchData() {
        // The process id keeps two runs at the same time out of each other's files.
        dir = (fs::temp_directory_path() / ("kindwater-bench-resources-" + std::to_string(::getpid()))).string();
        fs::create_directories(dir + "/assets/Bench");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the builder reads the folder.
        std::ofstream(dir + "/assets/Bench/Panel.json") << PanelDocument();
        kindwater::tool::BundleBuilder::Options options;
        options.sourceDir = dir + "/assets";
        options.outDir = dir + "/" + kindwater::ResConst::AssetDir;
        options.bundleName = [](const std::string& p) { return kindwater::ResConst::BundleNameOfAsset(p); };
        kindwater::tool::BundleBuilder::Build(options);
        kw::Application::SetDataPath(dir);
        kw::RegisterCoreTypes(kw::Registry::Instance());
        kw::Log::SetLevel(kw::LogLevel::Warning);
    }
    ~BenchData() {
        kw::AssetSystem::Reset();
        // With an error code, remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

BenchData& Data() {
    static BenchData data;
    return data;
}

void UseBundles(bool on) {
    // Makes the files and sets the data path on the first call; later calls do nothing here.
    Data();
    kw::AssetSystem::Reset();
    ResourceManager::ResetInstance();
    ResourceManager::SetLoadAbOverride(on);
    if (on) ResourceManager::Instance()->Init(nullptr);
}

void BM_TemplateColdFromFolder(benchmark::State& state) {
    UseBundles(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ResourceManager::LoadPrefabSync<kw::GameObject>(kPath));
        // The unload is inside the timed loop, so the cold figure includes it.
        kw::Resources::UnloadAsset(kPath);
    }
}
BENCHMARK(BM_TemplateColdFromFolder);

void BM_TemplateColdFromBundle(benchmark::State& state) {
    UseBundles(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ResourceManager::LoadPrefabSync<kw::GameObject>(kPath));
        ResourceManager::UnloadAssetBundle(kPath, true);
    }
}
BENCHMARK(BM_TemplateColdFromBundle);

void BM_TemplateWarmFromFolder(benchmark::State& state) {
    UseBundles(false);
    // Loaded once before the loop, so that the cost of the first load stays out of the warm
    // figure.
    ResourceManager::LoadPrefabSync<kw::GameObject>(kPath);
    for (auto _ : state) benchmark::DoNotOptimize(ResourceManager::LoadPrefabSync<kw::GameObject>(kPath));
}
BENCHMARK(BM_TemplateWarmFromFolder);

void BM_TemplateWarmFromBundle(benchmark::State& state) {
    UseBundles(true);
    ResourceManager::LoadPrefabSync<kw::GameObject>(kPath);
    for (auto _ : state) benchmark::DoNotOptimize(ResourceManager::LoadPrefabSync<kw::GameObject>(kPath));
}
BENCHMARK(BM_TemplateWarmFromBundle);

}  // namespace

BENCHMARK_MAIN();
