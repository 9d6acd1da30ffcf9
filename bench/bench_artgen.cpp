// The build's art and sound generator, run whole as the build runs it: it has to stay well
// under ten seconds so that a table edit does not stall a build.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

const std::string kTool = std::string(KINDWATER_DATA_DIR) + "/../tools/artgen";

void Run(benchmark::State& state, const std::string& out) {
    const std::string cmd = kTool + " --assets " + KINDWATER_ASSETS_DIR + " --out " + out + " > /dev/null";
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("artgen failed");
}

// Into an empty folder: every file drawn, encoded and written.
void BM_ArtGenFromScratch(benchmark::State& state) {
    const fs::path out = fs::temp_directory_path() / "kindwater-bench-artgen";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        state.ResumeTiming();
        Run(state, out.string());
    }
    fs::remove_all(out);
}
BENCHMARK(BM_ArtGenFromScratch)->Unit(benchmark::kMillisecond)->Iterations(3);

// Over its own output: everything is still drawn, nothing is rewritten.
void BM_ArtGenUnchanged(benchmark::State& state) {
    const fs::path out = fs::temp_directory_path() / "kindwater-bench-artgen-same";
    Run(state, out.string());
    for (auto _ : state) Run(state, out.string());
    fs::remove_all(out);
}
BENCHMARK(BM_ArtGenUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
