// The soak: the game plays itself headless for the game time given, and every 10 game minutes
// its save is decoded from disk and held to the rules a player relies on. One line per check;
// exit 1 on the first breach.
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "app/kindwater/GameOptions.h"
#include "app/kindwater/GameRunner.h"
#include "dunmoor/friend.pb.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/LevelCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/save/DurableFile.h"
#include "src/save/GameDataManager.h"
#include "src/save/XmlSaver.h"

namespace {
using namespace kindwater;

constexpr double kCheckEvery = 600;   // game seconds
constexpr double kSettled = 3600;     // RSS is measured from here on
// A flat allowance on top of ten percent: with 200000 kB settled, the limit is 200000 + 20000 +
// 16384 = 236384 kB.
constexpr long kRssSlackKb = 16 * 1024;
constexpr std::size_t kMaxBagKinds = 12;

// statm counts in pages, and its first number is read only to reach the second. With 4096-byte
// pages each one is 4 kB, so 5000 resident pages give 20000. If the file cannot be opened the
// result is 0.
long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The title a merits total earns: the highest level reached on its side of zero, the base
// title when none.
const LevelCfg* TitleOf(int64_t merits) {
    // Without this row title stays null, no other row can replace it, and Check reports a breach.
    const LevelCfg* title = ConfigManager::GetConfigByID<LevelCfg>("凡人");
    for (const LevelCfg* row : ConfigManager::GetConfigList<LevelCfg>()) {
        // Zero belongs to the upper side, for rows and totals alike. For -35 merits only negative
        // rows count: one at -20 is reached, since -35 <= -20, and one at -50 is not.
        const bool up = row->Merits >= 0;
        if (up != (merits >= 0)) continue;
        const bool reached = up ? merits >= row->Merits : merits <= row->Merits;
        // Level decides, not the order of the table; of two reached rows with the same Level the
        // earlier one stays.
        if (reached && title && row->Level > title->Level) title = row;
    }
    return title;
}

struct Soak {
    double nextCheck = kCheckEvery;
    int checks = 0;
    int breaches = 0;
    std::optional<long> settledRss;

    // Counts and prints without stopping the run, so one check can report several breaches; main
    // turns the count into the exit code.
    void Breach(const std::string& what) {
        ++breaches;
        std::printf("  BREACH %s\n", what.c_str());
    }

    // Goes through the file on disk, not the live objects, so reading, decrypting and parsing are
    // all tested. A failure at any of the three leaves decoded false.
    void Check() {
        const double at = kw::Time::time();
        ++checks;
        const auto text = DurableFile::Read(GameDataManager::FilePath());
        std::optional<XmlSaver::Bytes> bytes;
        if (text) bytes = XmlSaver().DecryptBytes(*text);
        RpcData::Account save;
        const bool decoded = bytes && save.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()));
        const long rss = RssKb();
        if (at >= kSettled && !settledRss) settledRss = rss;

        const int64_t power = save.resources().contains(1) ? save.resources().at(1) : 0;
        const int64_t merits = save.resources().contains(2) ? save.resources().at(2) : 0;
        std::printf("check %d at %.0f s: save %s, power %lld, merits %lld, %d bag stacks, %d buffs, rss %ld kB\n",
                    checks, at, decoded ? "decodes" : "DOES NOT DECODE", static_cast<long long>(power),
                    static_cast<long long>(merits), save.items_size(), save.buffs_size(), rss);
        if (!decoded) return Breach("the save at " + GameDataManager::FilePath() + " does not decode");

        const LevelCfg* title = TitleOf(merits);
        if (!title) return Breach("no title for " + std::to_string(merits) + " merits");
        if (power > title->Max)
            Breach("power " + std::to_string(power) + " above the cap " + std::to_string(title->Max) + " of " + title->ID);
        for (const auto& [key, value] : save.resources())
            if (key != 2 && value < 0) Breach("resource " + std::to_string(key) + " is " + std::to_string(value));
        // Stacks can share an id, and the limit is on distinct ids: stacks of a, a and b count as
        // two.
        std::set<std::string> kinds;
        for (const auto& item : save.items()) {
            if (item.num() <= 0) Breach("bag stack of '" + item.id() + "' holds " + std::to_string(item.num()));
            kinds.insert(item.id());
        }
        if (kinds.size() > kMaxBagKinds) Breach(std::to_string(kinds.size()) + " distinct bag items");
        for (const auto& [id, time] : save.buffs()) {
            const BuffCfg* buff = ConfigManager::GetConfigByID<BuffCfg>(id);
            if (!buff) Breach("buff '" + id + "' is not in BuffCfg");
            else if (time < 0 || time > buff->Time)
                Breach("buff '" + id + "' has " + std::to_string(time) + " s left, outside 0 to " + std::to_string(buff->Time));
        }
        // The live title follows the live merits.
        if (Battle* battle = Battle::Instance(); battle && GameBase::Instance()) {
            // Takes the merits from the running game, as the save may be older. Titles are
            // compared by address, so both pointers must come from the same loaded table.
            const LevelCfg* live = TitleOf(GameBase::Instance()->GetRes(RpcData::ResType_merits));
            if (battle->CurrentMerit != live)
                Breach("the title shown is " + std::string(battle->CurrentMerit ? battle->CurrentMerit->ID : "none") +
                       ", the merits earn " + (live ? live->ID : "none"));
        }
        if (settledRss && rss > *settledRss + *settledRss / 10 + kRssSlackKb)
            Breach("memory grew from " + std::to_string(*settledRss) + " kB at 1 h to " + std::to_string(rss) + " kB");
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each check's line as it happens
    double seconds = 0;
    // Written as a negated >= so that a NaN is refused too; the upper bound turns away infinity.
    if (argc < 2 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), seconds).ec != std::errc() ||
        !(seconds >= kCheckEvery) || seconds > 1e7) {
        std::cerr << "usage: kw_soak SECONDS [DATA_DIR]  (game seconds, at least " << kCheckEvery << ")\n";
        return 2;
    }
    app::GameOptions options;
    options.headless = true;
    options.fast = true;
    options.autoplay = true;
    options.seconds = seconds;
    options.seed = 7;
    options.logLevel = "warning";
    options.dataDir = argc > 2 ? argv[2]
                               : (std::filesystem::temp_directory_path() / ("kindwater-soak-" + std::to_string(getpid()))).string();
    // Starts without an earlier run's saves, even in a DATA_DIR given by the caller; the rest of
    // that directory stays.
    std::filesystem::remove_all(options.dataDir + "/saves");
    std::printf("soak: %.0f s of game time, data in %s\n", seconds, options.dataDir.c_str());

    static Soak soak;
    kw::Engine::AddHook(kw::Engine::Phase::EndOfFrame, [](float) {
        // The small margin lets a frame whose summed time lands just under 600 still count as due.
        if (kw::Time::time() + 1e-9 < soak.nextCheck) return;
        // Moves on by a fixed step, so a check made at 600.4 leaves the next one due at 1200, not
        // 1200.4.
        soak.nextCheck += kCheckEvery;
        soak.Check();
    });
    const int code = app::RunGame(options);
    std::printf("soak: %d check(s), %d breach(es), game exit code %d\n", soak.checks, soak.breaches, code);
    // A run that never reached a check has shown nothing, so it fails whatever the game returned.
    if (soak.checks == 0) return 1;
    return soak.breaches == 0 ? code : 1;
}
