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
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/save/AccountDataExtend.h"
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

// What any careful save must do at least: the same bytes to a temporary file, fdatasync, rename.
bool BareWrite(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ::rename(temp.c_str(), path.c_str()) == 0 && ok;
}

// Protobuf encoding, the integrity check, AES-256-ECB and Base64: the part of a save that is
// pure computation.
void BM_EncodeEncryptBase64(benchmark::State& state) {
    const RpcData::Account account = TypicalAccount();
    GameDataManager& store = *GameDataManager::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(store.DataToString(account));
    state.counters["record_bytes"] = static_cast<double>(account.ByteSizeLong());
}
BENCHMARK(BM_EncodeEncryptBase64)->Unit(benchmark::kMicrosecond);

// The once-a-second save as play runs it: encode, check, encrypt, temporary file, fdatasync,
// rename; the directory was synced by the run's first save. median_us is of single saves.
void BM_DurableSave(benchmark::State& state) {
    DataDir dir;
    const RpcData::Account account = TypicalAccount();
    GameDataManager::ResetInstance();
    GameDataManager& store = *GameDataManager::Instance();
    if (!store.Save(account, "save")) return state.SkipWithError("save failed");  // the run's first
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!store.Save(account, "save")) state.SkipWithError("save failed");
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["median_us"] = Median(us);
}
BENCHMARK(BM_DurableSave)->Unit(benchmark::kMicrosecond);

// The first save of a run (and the one on close) also syncs the directory.
void BM_DurableSaveWithDirectorySync(benchmark::State& state) {
    DataDir dir;
    const RpcData::Account account = TypicalAccount();
    std::vector<double> us;
    for (auto _ : state) {
        GameDataManager::Instance()->SyncDirectoryAtNextSave("save");
        const auto t0 = Clock::now();
        if (!GameDataManager::Instance()->Save(account, "save")) state.SkipWithError("save failed");
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["median_us"] = Median(us);
}
BENCHMARK(BM_DurableSaveWithDirectorySync)->Unit(benchmark::kMicrosecond);

// The bare write, fdatasync and rename of the same bytes.
void BM_BareWriteSyncRename(benchmark::State& state) {
    DataDir dir;
    const std::string text = GameDataManager::Instance()->DataToString(TypicalAccount());
    const std::string path = (dir.path / "bare.dat").string();
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!BareWrite(path, text)) state.SkipWithError("write failed");
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["median_us"] = Median(us);
}
BENCHMARK(BM_BareWriteSyncRename)->Unit(benchmark::kMicrosecond);

// Both, interleaved so they see the same disk weather, each first in turn; ratio = median
// save / median bare write (goal: at most 1.2). p99_save_us is the tail a frame may see.
void BM_SaveOverBareWriteRatio(benchmark::State& state) {
    DataDir dir;
    const RpcData::Account account = TypicalAccount();
    GameDataManager::ResetInstance();
    GameDataManager& store = *GameDataManager::Instance();
    store.Save(account, "save");
    const std::string text = store.DataToString(account);
    const std::string path = (dir.path / "bare.dat").string();
    std::vector<double> save, bare;
    bool saveFirst = true;
    auto timed = [](auto&& write) {
        const auto t0 = Clock::now();
        write();
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        // Each goes first in turn: whichever follows the other's sync meets a different disk.
        if (saveFirst) {
            save.push_back(timed([&] { store.Save(account, "save"); }));
            bare.push_back(timed([&] { BareWrite(path, text); }));
        } else {
            bare.push_back(timed([&] { BareWrite(path, text); }));
            save.push_back(timed([&] { store.Save(account, "save"); }));
        }
        saveFirst = !saveFirst;
    }
    const double s = Median(save), b = Median(bare);
    state.counters["save_median_us"] = s;
    state.counters["bare_median_us"] = b;
    state.counters["ratio"] = b > 0 ? s / b : 0;
    state.counters["p99_save_us"] = save.empty() ? 0 : save[std::min(save.size() - 1, save.size() * 99 / 100)];
}
BENCHMARK(BM_SaveOverBareWriteRatio)->Unit(benchmark::kMicrosecond);

// A hand-edited save whose bag lists 100 000 entries (of twelve items): decipher, parse,
// check, and merge into one stack per item. Goal: well under a second.
void BM_Load100000BagEntries(benchmark::State& state) {
    DataDir dir;
    // Items the loaded tables know, so that none is dropped as unknown.
    std::vector<std::string> ids;
    for (const ItemCfg* cfg : ConfigManager::GetConfigList<ItemCfg>())
        if (ids.size() < 12) ids.push_back(cfg->ID);
    for (int i = static_cast<int>(ids.size()); i < 12; ++i) ids.push_back("item" + std::to_string(1000 + i));
    RpcData::Account account = TypicalAccount();
    account.clear_items();
    for (int i = 0; i < 100000; ++i) {
        auto* item = account.add_items();
        item->set_uid(i);
        item->set_id(ids[static_cast<size_t>(i) % ids.size()]);
        item->set_num(1);
    }
    if (!GameDataManager::Instance()->Save(account, "save")) return state.SkipWithError("save failed");
    size_t stacks = 0;
    for (auto _ : state) {
        GameDataManager::ResetInstance();
        const auto loaded = AccountDataExtend::Load("save");
        if (!loaded) return state.SkipWithError("load failed");
        stacks = static_cast<size_t>(loaded->items_size());
    }
    state.counters["stacks"] = static_cast<double>(stacks);
}
BENCHMARK(BM_Load100000BagEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
