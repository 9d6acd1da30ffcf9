#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "dunmoor/friend.pb.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "src/save/GameDataManager.h"

namespace {
using namespace kindwater;
using Clock = std::chrono::steady_clock;

// An account some hours into play: a full bag, a few live buffs, both counters in use.
RpcData::Account TypicalAccount() {
    RpcData::Account a;
    auto* s = a.mutable_setting();
    s->set_audio(0.8f);
    s->set_music(0.6f);
    s->set_fps(true);
    s->set_language(RpcData::EN);
    a.set_savetime(1710054902250);
    a.set_uid(static_cast<uint64_t>(int64_t{-123456789}));
    (*a.mutable_resources())[1] = 1834521;
    (*a.mutable_resources())[2] = 92837465;
    for (int i = 0; i < 24; ++i) {
        auto* item = a.add_items();
        item->set_uid(-1000000 * i - 7);
        item->set_id("item" + std::to_string(1000 + i));
        item->set_num(3 + i * 5);
    }
    (*a.mutable_ads())[0] = 2;
    (*a.mutable_ads())[1] = 1;
    a.set_adsdate(1710028800000);
    for (int i = 0; i < 4; ++i) (*a.mutable_buffs())["buff" + std::to_string(200 + i)] = 60 * (i + 1);
    return a;
}

// Saves go to a folder beside the benchmark (the disk the build is on, not a RAM disk) unless
// KINDWATER_BENCH_DIR names another.
struct DataDir {
    DataDir() {
        const char* base = std::getenv("KINDWATER_BENCH_DIR");
        path = std::filesystem::absolute(base && *base ? base : ".") / ("bench-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        kw::Application::SetDataDirOverride(path.string());
        kw::Log::SetLevel(kw::LogLevel::Warning);
    }
    ~DataDir() {
        kw::Application::ClearDataDirOverride();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool PlainWrite(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Protobuf encoding, AES-256-ECB and Base64: the part of a save that is pure computation.
void BM_EncodeEncryptBase64(benchmark::State& state) {
    const RpcData::Account account = TypicalAccount();
    GameDataManager& store = *GameDataManager::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(store.DataToString(account));
    state.counters["record_bytes"] = static_cast<double>(account.ByteSizeLong());
}
BENCHMARK(BM_EncodeEncryptBase64)->Unit(benchmark::kMicrosecond);

// One whole Save (encode, encrypt, Base64, temporary file, fsync, rename, directory fsync);
// median_us is the median of single saves.
void BM_DurableSave(benchmark::State& state) {
    DataDir dir;
    const RpcData::Account account = TypicalAccount();
    GameDataManager& store = *GameDataManager::Instance();
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!store.Save(account, "save")) state.SkipWithError("save failed");
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["median_us"] = Median(us);
}
BENCHMARK(BM_DurableSave)->Unit(benchmark::kMicrosecond);

// The same bytes written over the file with open/write/close and nothing else.
void BM_PlainWrite(benchmark::State& state) {
    DataDir dir;
    const std::string text = GameDataManager::Instance()->DataToString(TypicalAccount());
    const std::string path = (dir.path / "plain.dat").string();
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!PlainWrite(path, text)) state.SkipWithError("write failed");
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["median_us"] = Median(us);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond);

// Both, interleaved so they see the same disk weather; ratio = median save / median plain write.
void BM_SaveOverPlainWriteRatio(benchmark::State& state) {
    DataDir dir;
    const RpcData::Account account = TypicalAccount();
    GameDataManager& store = *GameDataManager::Instance();
    const std::string text = store.DataToString(account);
    const std::string path = (dir.path / "plain.dat").string();
    std::vector<double> save, plain;
    for (auto _ : state) {
        auto t0 = Clock::now();
        store.Save(account, "save");
        auto t1 = Clock::now();
        PlainWrite(path, text);
        auto t2 = Clock::now();
        save.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        plain.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    const double s = Median(save), p = Median(plain);
    state.counters["save_median_us"] = s;
    state.counters["plain_median_us"] = p;
    state.counters["ratio"] = p > 0 ? s / p : 0;
}
BENCHMARK(BM_SaveOverPlainWriteRatio)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
