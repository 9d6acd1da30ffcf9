// One row of each table: the first byte picks the table, the rest is the row as FillData gets
// it, and the content check's view of each field runs beside it.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "src/config/BuffCfg.h"
#include "src/config/ChestCfg.h"
#include "src/config/EventCfg.h"
#include "src/config/GuideCfg.h"
#include "src/config/ItemCfg.h"
#include "src/config/LevelCfg.h"
#include "src/config/MapCfg.h"
#include "src/config/SensitiveCfg.h"
#include "src/config/SpeciesCfg.h"

namespace {
template <class T>
void Row(std::string_view text) {
    T row;
    row.FillData(text);
    static constexpr auto columns = T::Fields();
    std::vector<std::string_view> cells;
    kindwater::BaseResData::SplitFields(text, cells);
    for (std::size_t k = 0; k < columns.size() && k < cells.size(); ++k) (void)columns[k].problem(cells[k]);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    if (size == 0) return 0;
    const std::string_view text = kindwater::fuzz::Text(data + 1, size - 1);
    switch (data[0] % 9) {
        case 0: Row<kindwater::LevelCfg>(text); break;
        case 1: Row<kindwater::MapCfg>(text); break;
        case 2: Row<kindwater::ChestCfg>(text); break;
        case 3: Row<kindwater::EventCfg>(text); break;
        case 4: Row<kindwater::ItemCfg>(text); break;
        case 5: Row<kindwater::BuffCfg>(text); break;
        case 6: Row<kindwater::SpeciesCfg>(text); break;
        case 7: Row<kindwater::GuideCfg>(text); break;
        default: Row<kindwater::SensitiveCfg>(text); break;
    }
    return 0;
}
