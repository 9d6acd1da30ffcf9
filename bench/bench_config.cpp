/*
 * Times the configuration tables in two ways: loading them whole, from cached text or from disk,
 * and looking up single rows by id. The tables live in ConfigManager and are shared by all the
 * benchmarks here, so each one clears them first and does not depend on what ran before it.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "src/config/BuffCfg.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/EventCfg.h"
#include "src/config/GuideCfg.h"
#include "src/config/ItemCfg.h"
#include "src/config/LevelCfg.h"
#include "src/config/MapCfg.h"
#include "src/config/SensitiveCfg.h"
#include "src/config/SpeciesCfg.h"

namespace {

using namespace kindwater;

template <class... T>
std::size_t LoadAll() {
    // The sum touches each table and gives DoNotOptimize a result that depends on all of them. At
    // least one type is needed, as a fold over + has no value for an empty pack.
    return (ConfigManager::GetConfigList<T>().size() + ...);
}

// Every table parsed from its text again each iteration; the text assets themselves stay cached
// by the resource manager, as they would after the first read from disk.
void BM_LoadAllTablesCold(benchmark::State& state) {
    for (auto _ : state) {
        ConfigManager::Clear();
        benchmark::DoNotOptimize(
            LoadAll<LevelCfg, MapCfg, ChestCfg, EventCfg, ItemCfg, BuffCfg, SpeciesCfg, GuideCfg, SensitiveCfg>());
    }
}
BENCHMARK(BM_LoadAllTablesCold)->Unit(benchmark::kMicrosecond);

// The same, reading every table file from disk each time, as the very first load of a run does.
void BM_LoadAllTablesFromDisk(benchmark::State& state) {
    const std::string root = kw::Application::resourcesPath() + "/";
    // The lambda holds root by reference, so the source has to be reset before this function
    // returns.
    ConfigManager::SetTextSource([&root](const std::string& path) -> std::optional<std::string> {
        std::ifstream in(root + path + ".txt", std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    });
    for (auto _ : state) {
        ConfigManager::Clear();
        benchmark::DoNotOptimize(
            LoadAll<LevelCfg, MapCfg, ChestCfg, EventCfg, ItemCfg, BuffCfg, SpeciesCfg, GuideCfg, SensitiveCfg>());
    }
    ConfigManager::SetTextSource(nullptr);
}
BENCHMARK(BM_LoadAllTablesFromDisk)->Unit(benchmark::kMicrosecond);

void BM_GetConfigByID(benchmark::State& state) {
    ConfigManager::Clear();
    std::vector<std::string> ids;
    // Listing the rows also loads the table before timing starts, so the loop measures lookups
    // alone.
    for (const auto* item : ConfigManager::GetConfigList<ItemCfg>()) ids.push_back(item->ID);
    if (ids.empty()) {
        state.SkipWithError("no ItemCfg rows");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConfigManager::GetConfigByID<ItemCfg>(ids[i]));
        // Cycles through the ids, with three of them 0, 1, 2, 0, without a division inside the
        // timed loop.
        if (++i == ids.size()) i = 0;
    }
}
BENCHMARK(BM_GetConfigByID);

void BM_GetConfigByIDMissing(benchmark::State& state) {
    // Cleared once, outside the loop, so that the iterations do not each pay for parsing the
    // table.
    ConfigManager::Clear();
    for (auto _ : state) benchmark::DoNotOptimize(ConfigManager::GetConfigByID<EventCfg>("没有这个事件"));
}
BENCHMARK(BM_GetConfigByIDMissing);

}  // namespace

BENCHMARK_MAIN();
