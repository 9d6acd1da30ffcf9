// A whole table through ConfigManager: the first byte picks the table, the rest is its text;
// every row it keeps is found again by its ID.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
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
// The source lambda is installed once and captures nothing, so each input reaches it through this
// global. It ignores the name it is asked for.
std::string g_text;

template <class T>
void Table() {
    // Rows kept from the previous input must go first, or the check below would not be about the
    // current g_text.
    kindwater::ConfigManager::Clear();
    for (const T* row : kindwater::ConfigManager::GetConfigList<T>()) {
        // The lookup only has to return some row, so two rows sharing an ID still pass.
        if (!row || !kindwater::ConfigManager::GetConfigByID<T>(row->ID)) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    static const bool source = [] {
        kindwater::ConfigManager::SetTextSource([](const std::string&) { return std::optional<std::string>(g_text); });
        return true;
    }();
    (void)source;
    if (size == 0) return 0;
    // The selector byte is left out; a one-byte input gives an empty table text.
    g_text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    // Remainders 0 to 7 have their own case and 8 takes the default: byte 26 gives 26 % 9 = 8,
    // SensitiveCfg.
    switch (data[0] % 9) {
        case 0: Table<kindwater::LevelCfg>(); break;
        case 1: Table<kindwater::MapCfg>(); break;
        case 2: Table<kindwater::ChestCfg>(); break;
        case 3: Table<kindwater::EventCfg>(); break;
        case 4: Table<kindwater::ItemCfg>(); break;
        case 5: Table<kindwater::BuffCfg>(); break;
        case 6: Table<kindwater::SpeciesCfg>(); break;
        case 7: Table<kindwater::GuideCfg>(); break;
        default: Table<kindwater::SensitiveCfg>(); break;
    }
    return 0;
}
